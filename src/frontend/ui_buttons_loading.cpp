// The track loader behind Play, and the leaderboard refresh.
#include "frontend/ui_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "frontend/menu_manager.h"
#include "race/leaderboard_system.h"

#include <algorithm>
#include <cmath>

namespace {
/// The main menu's loading page.
constexpr int kLoadingPage = 10;
/// Progress of a load that is complete but waits to be let in.
constexpr float kLoadedMark = 0.9f;
} // namespace

namespace {

/// The share of the load done, 0 to 1 (1 once it waits to be let in).
float loadedShare(float progress) { return std::clamp(progress / kLoadedMark, 0.f, 1.f); }

} // namespace

std::string UIButtons::loadingText(float progress) {
    return "Loading " + std::to_string(static_cast<int>(std::lround(loadedShare(progress) * 100.f))) + "%";
}

void UIButtons::showLoading(float progress) {
    if (LoadingText) LoadingText->setText(loadingText(progress));
    if (auto* bar = LoadingBar ? LoadingBar->getComponent<velox::RectTransform>() : nullptr) {
        bar->anchorMin.x = 0;
        bar->anchorMax.x = loadedShare(progress);
    }
}

velox::Routine UIButtons::AsynchronousLoad() {
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(kLoadingPage);
    // The loading page is drawn once before the load begins.
    co_await velox::endOfFrame();

    if (!obj_MainMenu || obj_MainMenu->CurrentScene < 0 || obj_MainMenu->CurrentScene >= obj_MainMenu->trackCount()) co_return;
    const std::string track = obj_MainMenu->SceneName[obj_MainMenu->CurrentScene];
    auto op = engine()->scenes().loadSceneAsync(track);
    op->setAllowSceneActivation(false);
    while (!op->isDone()) {
        if (op->failed()) {
            // Already logged with the file and what is wrong; the player is not left
            // watching a label that never moves.
            if (LoadingText) LoadingText->setText("Could not load " + track);
            co_return;
        }
        showLoading(op->progress());
        if (op->progress() == kLoadedMark) op->setAllowSceneActivation(true);
        co_await velox::nextFrame();
    }
}

void UIButtons::UIButtonUpdateLeaderboardSystem() {
    velox::Object* holder = find("LeaderboardSystem");
    if (auto* board = holder ? holder->getComponent<LeaderboardSystem>() : nullptr) board->UpdateLeaderboard();
}
