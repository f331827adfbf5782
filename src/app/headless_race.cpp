/*
 * Builds a headless engine and drives one whole race on it, then reports what the race came to.
 * setUp writes the choices to the preference store, loads the track scene, settles the cars and
 * runs the first frame. step then advances the game one fixed physics step per call until it
 * returns false, and outcome or progressText read the state from the race manager and its lap
 * counter. Those are held by plain pointers into the loaded scene, so the engine must outlive the
 * race object and keep that scene loaded.
 */
#include "app/headless_race.h"

#include "app/command_helpers.h"
#include "app/app_options.h"
#include "app/platform_services.h"
#include "app/register_game.h"
#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/input/input.h"
#include "engine/path/track_path.h"
#include "engine/prefs/preference_store.h"
#include "race/autopilot_seats.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/time_result.h"
#include "vehicle/car_controller.h"
#include "vehicle/inventory_car.h"

#include <algorithm>
#include <cctype>

namespace velox {

namespace {

constexpr int kMinimumWaypoints = 3;
// Places on the grid. Lists that come from the scene may be shorter than this, so they are read
// through entry() or checked against their size first.
constexpr int kSlots = 4;

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

/// "Velox_Comet" answers to "Velox_Comet", "velox_comet" and "comet".
bool carAnswersTo(const std::string& carName, const std::string& wanted) {
    // For "velox_comet" (11 letters) and "comet" (5) the comparison starts at 11 - 5 - 1 = 5 and
    // finds "_comet". "omet" does not match, since the part must follow an underscore. The size
    // test comes first because the unsigned subtraction would wrap around for a longer wanted
    // name.
    const std::string a = lowerCase(carName), w = lowerCase(wanted);
    return a == w || (a.size() > w.size() && a.compare(a.size() - w.size() - 1, std::string::npos, "_" + w) == 0);
}

// Used for error messages; a scene that is not in the build list is shown by its name instead.
std::string fileOf(const SceneManager& scenes, const std::string& name) {
    for (const BuildEntry& e : scenes.buildList())
        if (e.name == name) return e.file;
    return name;
}

/// "" when the loaded scene can be raced, else what is wrong with it.
std::string checkTrack(Scene& scene) {
    // The checks run from the outer object inwards, as each relies on what the one before it
    // found. The rest of the race uses the lap counter and the car inventory without testing them
    // again.
    Object* pathObject = scene.find("Track_Path");
    if (!pathObject) return "the track has no object \"Track_Path\"";
    auto* path = pathObject->getComponent<TrackPath>();
    if (!path) return "\"Track_Path\" has no TrackPath";
    if (path->waypointCount() < kMinimumWaypoints)
        return "\"Track_Path\" has " + std::to_string(path->waypointCount()) + " waypoints; a track needs at least " +
               std::to_string(kMinimumWaypoints);
    if (!Game_Manager::instance) return "the track has no race manager (\"Game_Manager\")";
    if (!Game_Manager::instance->lapcounter) return "the track has no lap counter (\"StartLine_lapCounter\")";
    if (!Game_Manager::instance->inventoryItemCar) return "the race manager has no car inventory";
    return {};
}

template <typename T>
T entry(const std::vector<T>& list, int i) {
    // An index outside the list gives the type's zero value: a null car, position 0, not finished.
    // Callers can therefore loop over every grid slot even when a list is shorter.
    return i >= 0 && i < static_cast<int>(list.size()) ? list[i] : T{};
}

} // namespace

std::unique_ptr<Engine> makeHeadlessEngine(const std::string& contentDir, std::string& error) {
    auto engine = std::make_unique<Engine>();
    engine->log().setQuiet(true);
    registerGameTypes(engine->types());
    engine->scenes().content().setRoot(contentDir);
    engine->setService(std::make_unique<PreferenceStore>(engine->log(), ""));
    if (error = engine->scenes().loadBuildList("build_list.json"); !error.empty()) return nullptr;
    AppOptions headless;
    // With this set, addPlatformServices creates no window and takes the null renderer and silent
    // audio, so the input service below is built from the engine alone.
    headless.headless = true;
    // Holds only pointers to services that the engine owns, so it may go out of scope when this
    // function returns.
    Platform platform;
    error = addPlatformServices(*engine, headless, platform,
                                [](Engine& e, Window*) { e.setService(std::make_unique<Input>(e)); });
    if (!error.empty()) return nullptr;
    return engine;
}

std::vector<std::string> trackNames(Engine& engine) {
    std::vector<std::string> names;
    for (const BuildEntry& e : engine.scenes().buildList())
        if (isTrackScene(e)) names.push_back(e.name);
    return names;
}

HeadlessRace::HeadlessRace(Engine& engine, RaceOptions options) : m_engine(engine), m_options(std::move(options)) {}

// Defined here and not in the header, where TimeResult is only declared: deleting m_defaultTable
// needs the complete type.
HeadlessRace::~HeadlessRace() = default;

// Must succeed before step is called, because only here are the manager and the results table
// found. The track name is checked before anything is written to the store; a wrong car name is
// noticed only after the scene has been loaded.
std::string HeadlessRace::setUp() {
    SceneManager& scenes = m_engine.scenes();
    const std::vector<std::string> tracks = trackNames(m_engine);
    if (m_options.track.empty()) {
        if (tracks.empty()) return "the build list has no track scene (under " + std::string(kTrackFolder) + ")";
        m_options.track = tracks.front();
    }
    if (std::find(tracks.begin(), tracks.end(), m_options.track) == tracks.end())
        return "no track named '" + m_options.track + "'; the tracks are: " + joined(tracks);

    // The track scene learns the race from the store, exactly as after the menus; every
    // choice is written, so nothing of an earlier run carries over.
    PreferenceStore& prefs = GamePrefs(m_engine);
    prefs.setString(PrefKeys::Which_GameMode, m_options.mode);
    prefs.setInt(PrefKeys::HowManyPlayers, m_options.players);
    prefs.setInt(PrefKeys::DifficultyChoise, m_options.difficulty);

    if (std::string error = scenes.loadNow(m_options.track); !error.empty()) return error;
    if (std::string problem = checkTrack(scenes.active()); !problem.empty())
        return fileOf(scenes, m_options.track) + ": " + problem;
    m_manager = Game_Manager::instance;

    // The cars are read on the first frame, so they can be chosen now that the scene
    // has shown which cars each slot offers.
    std::vector<int> selection;
    if (std::string error = resolveCars(selection); !error.empty()) return error;
    // The slots that race (one in a Time Trial) get their choice; a Time Trial leaves the
    // other slots' choices for the next Arcade race, as the menus do.
    const auto& slots = m_manager->inventoryItemCar->inventoryItem;
    const int racingSlots = m_options.mode == PrefKeys::ModeArcade ? kSlots : 1;
    for (int slot = 0; slot < racingSlots; ++slot) {
        // Both the index and the name of the car are written. A slot that resolveCars could not
        // fill keeps index 0, so the size and null tests below decide whether there is a name to
        // write.
        prefs.setInt(PrefKeys::PlayerCarLastSelection(slot), selection[slot]);
        if (slot < static_cast<int>(slots.size()) && selection[slot] < static_cast<int>(slots[slot].Cars.size()))
            if (const Object* car = slots[slot].Cars[selection[slot]]) prefs.setString(PrefKeys::PlayerCar(slot), car->name());
    }
    // The lap count goes straight to the loaded scene's lap counter, so it has to be set after the
    // load and before the first frame.
    m_manager->lapcounter->lapNumber = m_options.laps;

    m_table = scenes.active().findComponent<TimeResult>();
    if (!m_table)
        for (const auto& o : scenes.active().objects())
            if ((m_table = o->getComponent<TimeResult>())) break; // the results page is hidden until the end
    // A scene without a results table still needs name and time labels, so a table of our own is
    // made and tied to the same lap counter. m_table never owns what it points to.
    if (!m_table) {
        m_defaultTable = std::make_unique<TimeResult>();
        m_defaultTable->lapCounter = m_manager->lapcounter;
        m_table = m_defaultTable.get();
    }

    // The first frame builds the grid; then the autopilot takes the players' seats.
    m_startTime = m_engine.clock().time();
    m_engine.runFrame(m_engine.clock().fixedDeltaTime());
    if (m_options.autopilot) seatAutopilots(*m_manager);
    return {};
}

// Fills selection with one inventory index per grid slot, always kSlots long and 0 where nothing
// was chosen. Slots are settled in order, so a default choice avoids only the cars of earlier
// slots. If four slots all offer A, B, C, D and no names are given, the result is 0, 1, 2, 3. A
// car asked for by name is not held back for being on the grid already.
std::string HeadlessRace::resolveCars(std::vector<int>& selection) const {
    const auto& slots = m_manager->inventoryItemCar->inventoryItem;
    selection.assign(kSlots, 0);
    std::vector<std::string> onGrid;
    const int racingSlots = m_options.mode == PrefKeys::ModeArcade ? kSlots : 1;
    for (int slot = 0; slot < racingSlots && slot < static_cast<int>(slots.size()); ++slot) {
        const std::vector<Object*>& cars = slots[slot].Cars;
        // Compares names and not pointers, since each slot has a car list of its own. The entry at
        // k must not be null.
        auto taken = [&](int k) {
            return std::find(onGrid.begin(), onGrid.end(), cars[k]->name()) != onGrid.end();
        };
        int chosen = -1;
        if (slot < static_cast<int>(m_options.cars.size())) {
            const std::string& wanted = m_options.cars[slot];
            std::vector<std::string> names;
            for (std::size_t k = 0; k < cars.size(); ++k) {
                // Empty entries are skipped but still counted, because the chosen index refers to
                // the full list.
                if (!cars[k]) continue;
                names.push_back(cars[k]->name());
                // The first match wins, yet the loop goes on so that the error message can list
                // all the slot's cars.
                if (chosen < 0 && carAnswersTo(cars[k]->name(), wanted)) chosen = static_cast<int>(k);
            }
            if (chosen < 0)
                return "no car named '" + wanted + "' for grid slot " + std::to_string(slot) + "; its cars are: " + joined(names);
        } else {
            // Left out: the slot's first car that is not on the grid yet, so that the
            // default grid is the inventory's first four cars.
            for (std::size_t k = 0; k < cars.size() && chosen < 0; ++k)
                if (cars[k] && !taken(static_cast<int>(k))) chosen = static_cast<int>(k);
            if (chosen < 0) continue; // the race manager reports a slot it cannot fill
        }
        selection[slot] = chosen;
        onGrid.push_back(cars[chosen]->name());
    }
    return {};
}

bool HeadlessRace::step() {
    m_engine.runFrame(m_engine.clock().fixedDeltaTime());
    // The manager can end the race while some cars are still driving, so frames go on until those
    // have finished too or the time limit is reached.
    if (m_manager->raceEnded() && everyCarFinished()) return false;
    const double simulated = m_engine.clock().time() - m_startTime;
    // The small margin absorbs rounding: with a limit of 10 s, a clock at 9.9999995 counts as
    // having reached it, and no extra frame is run.
    return simulated + 1e-6 < m_options.maxSeconds; // frames last 0.02 s in single precision
}

bool HeadlessRace::everyCarFinished() const {
    const LapCounter& lap = *m_manager->lapcounter;
    // Stays false for a grid without cars, which must not pass for a finished race.
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot) {
        if (!entry(m_manager->list_Cars, slot)) continue;
        if (!entry(lap.raceFinished, slot)) return false;
        any = true;
    }
    return any;
}

RaceOutcome HeadlessRace::outcome() const {
    RaceOutcome out;
    out.simulatedSeconds = m_engine.clock().time() - m_startTime;
    // Without a successful load there is no manager to ask, and the outcome holds no cars.
    if (!m_manager) return out;
    out.ended = m_manager->raceEnded();
    out.allFinished = everyCarFinished();
    const LapCounter& lap = *m_manager->lapcounter;
    for (int slot = 0; slot < kSlots; ++slot) {
        const CarController* car = entry(m_manager->list_Cars, slot);
        if (!car) continue;
        RaceCarResult r;
        r.slot = slot;
        r.name = car->object().name();
        // A human driver in slot 0 is player 1; a human in another slot is reported as player 2.
        r.driver = driverIsComputer(*car) ? "CPU" : slot == 0 ? "P1" : "P2";
        r.label = m_table->NameText(slot);
        r.position = entry(lap.carPosition, slot);
        r.finished = entry(lap.raceFinished, slot);
        r.time = r.finished ? entry(lap.carTime, slot) : 0.f;
        r.timeText = m_table->TimeText(slot);
        r.respawns = car->respawnCount;
        out.cars.push_back(std::move(r));
    }
    // Race order; a car the lap counter never ranked goes last.
    std::stable_sort(out.cars.begin(), out.cars.end(), [](const RaceCarResult& a, const RaceCarResult& b) {
        // An unranked car (position 0) is sorted as 5, behind the four real positions. Positions
        // 2, 0, 1, 0 in slots 0 to 3 give the slot order 2, 0, 1, 3, as the stable sort keeps
        // equal cars in slot order.
        const int pa = a.position > 0 ? a.position : kSlots + 1, pb = b.position > 0 ? b.position : kSlots + 1;
        return pa < pb;
    });
    return out;
}

std::string HeadlessRace::progressText() const {
    if (!m_manager) return {};
    const LapCounter& lap = *m_manager->lapcounter;
    int cars = 0;
    for (const CarController* c : m_manager->list_Cars) cars += c ? 1 : 0;
    // The lap counter's value can lie outside the range worth showing, so it is held between 1 and
    // the number of laps, which must itself be at least 1.
    const int lapOfP1 = std::clamp(entry(lap.carLap, 0), 1, m_options.laps);
    std::string text = "lap " + std::to_string(lapOfP1) + "/" + std::to_string(m_options.laps);
    // Only the first two slots can hold players. Computer-driven and unranked cars are left out,
    // so a line reads "lap 2/3, P1 1/4".
    for (int slot = 0; slot < 2; ++slot) {
        const CarController* car = entry(m_manager->list_Cars, slot);
        const int p = entry(lap.carPosition, slot);
        if (car && !driverIsComputer(*car) && p > 0)
            text += ", P" + std::to_string(slot + 1) + " " + std::to_string(p) + "/" + std::to_string(cars);
    }
    return text;
}

} // namespace velox
