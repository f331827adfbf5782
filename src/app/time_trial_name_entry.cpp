/*
 * Spells a player's name on the race scene's letter wheel by driving the leaderboard's own
 * operations. Frames run until the name-entry page is up; then the name is checked, the shown name
 * removed, each letter dialled and added, and the result validated. Problems come back as text,
 * with an empty string for success, and Validate is reached only when the board shows exactly the
 * requested name.
 */
#include "app/time_trial_name_entry.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "frontend/menu_manager.h"
#include "race/game_manager.h"
#include "race/leaderboard_system.h"

#include <optional>

namespace {

constexpr int kNameEntryPage = 9;
/// Game time the name-entry page may take to come up after the race.
constexpr double kNameEntryWait = 30;

/// The wheel's entry for a character of the name: a space is the empty entry.
std::optional<int> wheelIndexOf(const LeaderboardSystem& board, char c) {
    const std::string wanted = c == ' ' ? std::string() : std::string(1, c);
    for (std::size_t k = 0; k < board.arrChara.size(); ++k)
        if (board.arrChara[k] == wanted) return static_cast<int>(k);
    return std::nullopt;
}

} // namespace

LeaderboardSystem* FindLeaderboard(velox::Scene& scene) {
    velox::Object* o = scene.find("LeaderboardSystem");
    return o ? o->getComponent<LeaderboardSystem>() : nullptr;
}

std::string TimeTrialNameProblem(const LeaderboardSystem& board, std::string_view name) {
    if (name.empty()) return "a name needs at least one letter";
    std::string problem = "'";
    problem.append(name).append("' ");
    if (static_cast<int>(name.size()) > board.MaxLetter)
        return problem.append("is longer than ").append(std::to_string(board.MaxLetter)).append(" letters");
    for (char c : name)
        if (!wheelIndexOf(board, c)) return problem.append("holds '").append(1, c).append("', which is not on the letter wheel");
    return {};
}

std::string EnterTimeTrialName(LeaderboardSystem& board, std::string_view name) {
    // Must come first: the letter loop dereferences wheelIndexOf without a test, and a refused
    // name leaves the board untouched.
    if (std::string problem = TimeTrialNameProblem(board, name); !problem.empty()) return problem;
    // The page opens on the last player's name: remove it down to the placeholder.
    for (std::size_t guard = board.PlayerName().size() + 1; board.PlayerName() != LeaderboardSystem::kNoName && guard > 0;
         --guard)
        board.SupprLetter();
    const int a = static_cast<int>(board.arrChara.size());
    for (char c : name) {
        // The letter sits on wheel label OffsetLetter when cmpt is its index minus that.
        const int target = ((*wheelIndexOf(board, c) - board.OffsetLetter) % a + a) % a;
        // Steps forwards from cmpt, wrapped into 0..a-1; adding a lifts a negative remainder into
        // range. With a = 10, target 8 and cmpt 1 this gives 7, so the wheel turns back 3 steps
        // instead; a tie goes forwards.
        const int forwards = ((target - board.cmpt) % a + a) % a;
        if (forwards <= a - forwards)
            for (int i = 0; i < forwards; ++i) board.Display_Next_Letter();
        else
            for (int i = 0; i < a - forwards; ++i) board.Display_Last_Letter();
        board.AddLetter();
    }
    // Catches a removal or a letter the board did not take, before Validate acts on it.
    if (board.PlayerName() != name) return "the name entry shows '" + board.PlayerName() + "' instead of the name";
    board.Validate();
    return {};
}

std::string EnterNameAfterTimeTrial(velox::Engine& engine, std::string_view name) {
    const double giveUpAt = engine.clock().time() + kNameEntryWait;
    auto pageShown = [] {
        // Read anew on each check, because the manager or its menu may appear while frames run.
        const Game_Manager* gm = Game_Manager::instance;
        return gm && gm->canvas_MainMenu && gm->canvas_MainMenu->CurrentPage == kNameEntryPage;
    };
    while (!pageShown()) {
        if (engine.clock().time() > giveUpAt) return "the name-entry page never opened";
        engine.runFrame(engine.clock().fixedDeltaTime());
    }
    // Looked up after the wait, in whichever scene is active by then.
    LeaderboardSystem* board = FindLeaderboard(engine.scenes().active());
    if (!board) return "the track has no \"LeaderboardSystem\"";
    return EnterTimeTrialName(*board, name);
}
