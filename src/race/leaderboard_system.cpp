/*
 * Runs the name entry, stores a time under the entered name and draws a track's board. The letter
 * wheel keeps its position in cmpt, and the name being built lives only in the text of
 * txt_PlayerName, which every edit reads and writes back. Validate joins that name with the
 * CurrentScore preference and adds an entry to the active scene's record. UpdateLeaderboard takes
 * the track selected in MainMenu instead and passes it to ShowBoard, which reads a record, sorts
 * it and fills the board's texts.
 */
#include "race/leaderboard_system.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/time_texts.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "frontend/main_menu.h"
#include "engine/ui/text.h"
#include "frontend/main_menu.h"
#include "race/leaderboard_record.h"

#include <algorithm>

namespace {

/// Characters of a UTF-8 text (the alphabet may hold more than ASCII).
int characterCount(const std::string& s) {
    // Counts every byte except UTF-8 continuation bytes, which have the form 10xxxxxx. "é" is the
    // two bytes C3 A9 and counts once.
    return static_cast<int>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void dropLastCharacter(std::string& s) {
    while (!s.empty()) {
        const char c = s.back();
        s.pop_back();
        // Continuation bytes are removed until the character's first byte has gone too, so no
        // partial character is left behind.
        if ((c & 0xC0) != 0x80) return;
    }
}

/// One board line: the cell inside a white colour tag, the line break inside the tag.
std::string boardLine(const std::string& cell) {
    std::string line = "<color=#FFFFFFFF>";
    line.append(cell).append("\n</color>");
    return line;
}

} // namespace

void LeaderboardSystem::describe(velox::Describe& d) {
    d.field("MaxLetter", &LeaderboardSystem::MaxLetter);
    d.field("arrChara", &LeaderboardSystem::arrChara);
    d.field("txt_Center", &LeaderboardSystem::txt_Center);
    d.field("txt_PlayerName", &LeaderboardSystem::txt_PlayerName);
    d.field("OffsetLetter", &LeaderboardSystem::OffsetLetter);
    d.field("cmpt", &LeaderboardSystem::cmpt);
    d.field("StartChara", &LeaderboardSystem::StartChara);
    d.field("txt_Leaderboard_Score", &LeaderboardSystem::txt_Leaderboard_Score);
    d.field("txt_OnLeaderboard_LCD_Name", &LeaderboardSystem::txt_OnLeaderboard_LCD_Name);
    d.field("txt_OnLeaderboard_Name", &LeaderboardSystem::txt_OnLeaderboard_Name);
    d.field("txt_OnLeaderboard_Position", &LeaderboardSystem::txt_OnLeaderboard_Position);
    d.field("txt_OnLeaderboard_Score", &LeaderboardSystem::txt_OnLeaderboard_Score);
    d.field("txt_OnLeaderboard_Loop", &LeaderboardSystem::txt_OnLeaderboard_Loop);
    d.field("MaxScoreDisplay", &LeaderboardSystem::MaxScoreDisplay);
    d.operation("InitPlayerScore", &LeaderboardSystem::InitPlayerScore);
    d.operation("Display_Next_Letter", &LeaderboardSystem::Display_Next_Letter);
    d.operation("Display_Last_Letter", &LeaderboardSystem::Display_Last_Letter);
    d.operation("Display_Letter", &LeaderboardSystem::Display_Letter);
    d.operation("AddLetter", &LeaderboardSystem::AddLetter);
    d.operation("SupprLetter", &LeaderboardSystem::SupprLetter);
    d.operation("Validate", &LeaderboardSystem::Validate);
    d.operation("UpdateLeaderboard", &LeaderboardSystem::UpdateLeaderboard);
}

// ---- first frame -------------------------------------------------------------------

void LeaderboardSystem::onStart() {
    if (!find("EventSystem")) engine()->log().warning("Info : An EventSystem is needed");

    // A negative StartChara selects the last letter. With an empty alphabet this can leave cmpt at
    // -1, which is why the wheel methods check alphabetSize() before using it.
    cmpt = StartChara < 0 ? alphabetSize() - 1 : StartChara;
    if (alphabetSize() == 0) engine()->log().warning("Velox Creator : {} has no letters on its wheel", object().name());
    Display_Letter();

    // The wheel is already drawn by now; only the name entry depends on this text.
    if (!txt_PlayerName) return;
    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    std::string last = prefs.hasKey(PrefKeys::LastTimeTrialPlayer) ? prefs.getString(PrefKeys::LastTimeTrialPlayer) : kNoName;
    // A name edited outside the game could break the record it is validated into.
    if (last.find(',') != std::string::npos || characterCount(last) > std::max(MaxLetter, 1)) {
        engine()->log().warning("Velox Creator : \"{}\" holds a name that cannot be entered; the name entry starts empty",
                                PrefKeys::LastTimeTrialPlayer);
        last = std::string(kNoName);
    }
    setName(last);
}

// ---- name entry --------------------------------------------------------------------

void LeaderboardSystem::InitPlayerScore() {
    // The preference holds milliseconds, while the formatter is given seconds.
    if (txt_Leaderboard_Score) txt_Leaderboard_Score->setText(F_Timer(static_cast<float>(PlayerScore()) * 0.001f));
}

const std::string& LeaderboardSystem::letterAt(int index) const {
    const int a = alphabetSize();
    // Wraps an index from either side: with 26 letters, -1 gives 25 and 27 gives 1. The second
    // modulo is needed because % keeps the sign of a negative index. Callers must rule out an
    // empty alphabet first, since this divides by its size.
    return arrChara[static_cast<std::size_t>(((index % a) + a) % a)];
}

void LeaderboardSystem::Display_Next_Letter() {
    if (alphabetSize() == 0) return;
    cmpt = (cmpt + 1) % alphabetSize();
    Display_Letter();
}

void LeaderboardSystem::Display_Last_Letter() {
    if (alphabetSize() == 0) return;
    cmpt = cmpt - 1;
    if (cmpt < 0) cmpt = alphabetSize() - 1;
    Display_Letter();
}

void LeaderboardSystem::Display_Letter() {
    if (alphabetSize() == 0) return;
    // Label j shows the letter j places after cmpt, wrapping at the end of the alphabet.
    for (std::size_t j = 0; j < txt_Center.size(); ++j)
        if (txt_Center[j]) txt_Center[j]->setText(letterAt(static_cast<int>(j) + cmpt));
}

std::string LeaderboardSystem::SelectedLetter() const {
    if (alphabetSize() == 0) return {};
    // Uses the same sum as Display_Letter, so the chosen letter is the one shown in label
    // OffsetLetter. The two must change together.
    return letterAt(OffsetLetter + cmpt);
}

void LeaderboardSystem::AddLetter() {
    std::string name = PlayerName();
    // The limit is in characters, not bytes, so accented letters use up no more of it than plain
    // ones.
    if (characterCount(name) >= MaxLetter || alphabetSize() == 0) return;
    // The placeholder gives way to the first real letter instead of becoming part of the name.
    if (name == kNoName) name.clear();
    const std::string letter = SelectedLetter();
    // An empty entry on the wheel stands for a space.
    name += letter.empty() ? " " : letter;
    setName(name);
}

void LeaderboardSystem::SupprLetter() {
    std::string name = PlayerName();
    // Deleting the last remaining character brings the placeholder back, which AddLetter
    // recognises and clears again.
    if (characterCount(name) > 1) dropLastCharacter(name);
    else name = std::string(kNoName);
    setName(name);
}

std::string LeaderboardSystem::PlayerName() const { return txt_PlayerName ? txt_PlayerName->text : std::string(); }

void LeaderboardSystem::setName(const std::string& name) {
    if (txt_PlayerName) txt_PlayerName->setText(name);
}

int LeaderboardSystem::PlayerScore() const { return GamePrefs(*engine()).getInt(PrefKeys::CurrentScore); }

// ---- validation --------------------------------------------------------------------

void LeaderboardSystem::Validate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    // The key comes from the active scene's name, while the board uses MainMenu's SceneName. An
    // entry shows up on the board only if the two names are the same.
    const std::string key = PrefKeys::Lead(engine()->scenes().active().name());
    const std::string name = PlayerName();
    // Leaving here also keeps the previous LastTimeTrialPlayer, because that is written only after
    // the entry.
    if (name.find(',') != std::string::npos) {
        // A comma would split the entry and shift every entry after it.
        engine()->log().warning("Velox Creator : the name \"{}\" holds a comma; nothing is added to \"{}\"", name, key);
        return;
    }
    // A negative time would be written with a minus sign, which the record reader does not accept,
    // so it is stored as 0.
    const int millis = std::max(PlayerScore(), 0);
    const std::string stored = prefs.getString(key);
    const LeaderboardRecord record = ReadLeaderboardRecord(stored);
    std::string updated;
    if (record.intact) {
        // The existing text is kept exactly as it is, so entries stay in the order they were
        // added. ShowBoard relies on that order to rank equal times.
        updated = stored + LeaderboardEntryText(name, millis);
    } else {
        // Appending to a damaged record could glue the new entry to a broken one: the
        // record is written again from the entries that read, then the new one.
        engine()->log().warning("Velox Creator : leaderboard record \"{}\" was damaged: kept its {} readable entries, "
                                "dropped {} fields that could not be read",
                                key, record.entries.size(), record.skippedFields);
        updated = LeaderboardRecordText(record.entries) + LeaderboardEntryText(name, millis);
    }
    prefs.setString(key, updated);
    // onStart offers this name again the next time the name entry opens.
    prefs.setString(PrefKeys::LastTimeTrialPlayer, name);
}

// ---- board -------------------------------------------------------------------------

void LeaderboardSystem::UpdateLeaderboard() {
    velox::Object* tracks = find("ScrollMenu_Manager");
    const MainMenu* table = tracks ? tracks->getComponent<MainMenu>() : nullptr;
    if (!table) {
        engine()->log().warning("Velox Creator : {} needs the track table on \"ScrollMenu_Manager\"", object().name());
        return;
    }
    // The track shown on the track page, under its display name.
    const int cur = table->CurrentScene;
    // A selection outside the table leaves the board showing what it had.
    if (cur < 0 || cur >= table->trackCount()) return;
    ShowBoard(table->SceneName[cur], table->TableName[cur]);
}

void LeaderboardSystem::ShowBoard(const std::string& sceneName, const std::string& title) {
    const std::string key = PrefKeys::Lead(sceneName);
    // Works on its own parsed copy: the sort below does not alter the stored order, and a damaged
    // record is shown without being rewritten, which only Validate does.
    LeaderboardRecord record = ReadLeaderboardRecord(GamePrefs(*engine()).getString(key));
    if (!record.intact)
        engine()->log().warning("Velox Creator : leaderboard record \"{}\" is damaged: showing its {} readable entries, "
                                "{} fields skipped",
                                key, record.entries.size(), record.skippedFields);
    // Equal times keep their stored order: the older time ranks first.
    std::stable_sort(record.entries.begin(), record.entries.end(),
                     [](const PlayerScoreCompare& a, const PlayerScoreCompare& b) { return a.CompareTo(&b) < 0; });

    if (txt_OnLeaderboard_LCD_Name) txt_OnLeaderboard_LCD_Name->setText(title);
    std::string names, scores, positions, loops;
    // The clamp to 0 has to come before the cast, because a negative limit would turn into a huge
    // unsigned value and show every entry.
    const std::size_t shown = std::min(record.entries.size(), static_cast<std::size_t>(std::max(MaxScoreDisplay, 0)));
    // Each column gets one line per entry, so row k lines up across the four texts.
    for (std::size_t k = 0; k < shown; ++k) {
        const PlayerScoreCompare& e = record.entries[k];
        positions += boardLine(std::to_string(k + 1));
        names += boardLine(e.name);
        // The reader kept only scores made of digits and within the int range, so stoi cannot
        // throw here. A score of 83250 is passed on as 83.25 s.
        scores += boardLine(F_Timer(static_cast<float>(std::stoi(e.score)) * 0.001f));
        loops += boardLine(e._loop);
    }
    // The texts are set even when there are no entries, which clears the lines of a previously
    // shown track.
    if (txt_OnLeaderboard_Name) txt_OnLeaderboard_Name->setText(names);
    if (txt_OnLeaderboard_Score) txt_OnLeaderboard_Score->setText(scores);
    if (txt_OnLeaderboard_Position) txt_OnLeaderboard_Position->setText(positions);
    if (txt_OnLeaderboard_Loop) txt_OnLeaderboard_Loop->setText(loops);
}

std::string LeaderboardSystem::F_Timer(float value) const { return LeaderboardTimeText(value); }
