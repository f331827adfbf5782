// The track loader behind Play, and the leaderboard refresh.
#include "frontend/ui_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene_manager.h"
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

std::string UIButtons::loadingText(float progress) {
    const float p = std::clamp(progress / kLoadedMark, 0.f, 1.f);
    return "Loading " + std::to_string(static_cast<int>(std::lround(p * 100.f))) + "%";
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
        if (LoadingText) LoadingText->setText(loadingText(op->progress()));
        if (op->progress() == kLoadedMark) op->setAllowSceneActivation(true);
        co_await velox::nextFrame();
    }
}

void UIButtons::UIButtonUpdateLeaderboardSystem() {
    velox::Object* holder = find("LeaderboardSystem");
    if (!holder || !holder->getComponent<LeaderboardSystem>()) return;
}
