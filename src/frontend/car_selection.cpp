/*
 * Keeps one car on show per grid slot and records the choice. A slot's currentCarSelection is an
 * index into that slot's own list of cars; callers set it first and then call LoadNewCar, which
 * swaps the car on the stand and stores its name and index. Stepping, opening the screen and
 * coming back from the track page all go through that pair of steps. Opening the screen restores
 * players' slots from the store and deals shuffled picks to the computer slots.
 */
#include "frontend/car_selection.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/event_system.h"
#include "input/default_bindings.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/inventory_car.h"

#include "engine/ui/text.h"

#include <cctype>

namespace {

/// "Velox_Comet" → "COMET": the maker's prefix goes, the rest is shown in capitals.
std::string displayName(const std::string& objectName) {
    std::string name = objectName;
    // Only the text up to the first underscore goes; later ones become spaces, so "Velox_Comet_GT"
    // reads "COMET GT". A name without an underscore is kept whole.
    if (const auto cut = name.find('_'); cut != std::string::npos) name = name.substr(cut + 1);
    // The cast to unsigned char is needed because toupper is undefined for negative values.
    for (char& c : name) c = c == '_' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

} // namespace

void CarSelection::describe(velox::Describe& d) {
    d.field("SeeInspector", &CarSelection::SeeInspector);
    d.field("ListOfCars", &CarSelection::ListOfCars);
    d.field("eventSystem", &CarSelection::eventSystem);
    d.field("l_gamepadNames", &CarSelection::l_gamepadNames);
    d.field("l_gamepadActivateJoystick", &CarSelection::l_gamepadActivateJoystick);
    d.field("parentMenu", &CarSelection::parentMenu);
    d.field("inventoryItemCar", &CarSelection::inventoryItemCar);
    d.operation("initCarSelection", &CarSelection::initCarSelection);
    d.operation("initCarSelectionFromTrackSelection", &CarSelection::initCarSelectionFromTrackSelection);
    d.operation("lastCar", &CarSelection::lastCar);
    d.operation("NextCar", &CarSelection::NextCar);
    d.operation("LoadNewCar", &CarSelection::LoadNewCar);
    d.operation("updateInputs", &CarSelection::updateInputs);
}

void CarSelection::onStart() {
    velox::Object* es = find("EventSystem");
    // Replaces whatever the field held; without an event system it becomes null and the screen
    // carries on after the warning.
    eventSystem = es ? es->getComponent<velox::EventSystem>() : nullptr;
    if (!eventSystem) engine()->log().warning("Velox Creator : You need an EventSystem gameObject on your scene");
    // Browsing reads the players' bindings; on a first run no race has stored them yet.
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    if (!prefs.hasKey(PrefKeys::BindingsMarker())) WriteBuiltInDefaultBindings(prefs);
    updateInputs();
}

void CarSelection::updateInputs() {
    // Cleared before the service is looked up, so without an input service the list is empty.
    l_gamepadActivateJoystick.clear();
    if (const auto* input = engine()->service<velox::Input>())
        l_gamepadActivateJoystick.assign(input->pads().size(), Flag(false));
}

int CarSelection::carCount(int slot) const {
    // A missing inventory also counts as 0 cars, so callers have a single value to check before
    // indexing or taking a remainder.
    if (!inventoryItemCar || slot < 0 || slot >= static_cast<int>(inventoryItemCar->inventoryItem.size())) return 0;
    return static_cast<int>(inventoryItemCar->inventoryItem[slot].Cars.size());
}

void CarSelection::LoadNewCar(int p) {
    if (!hasSlot(p)) return;
    _ListOfCars& slot = ListOfCars[p];
    velox::Object* stand = slot.pivotToSpawnCar;
    if (!stand) return;
    // Children that are switched off stay on the stand.
    for (velox::Transform* child : stand->transform().children())
        if (child->object().activeSelf()) scene()->destroy(child->object());

    const int index = slot.currentCarSelection;
    const velox::Object* templ = index >= 0 && index < carCount(p) ? inventoryItemCar->inventoryItem[p].Cars[index] : nullptr;
    // By now the old car has been told to go, so the stand is left without a new one. The store
    // keeps its previous choice, since it is written only after a car has been created.
    if (!templ) {
        engine()->log().warning("Velox Creator : You need to add a car on slot {} for player {}. GameObject ''CheckCarSelection'' "
                                "on the Hierarchy (Hierarchy: Canvas_MainMenu -> CheckCarSelection)",
                                index, p + 1);
        return;
    }
    velox::Object& car = scene()->instantiate(*templ, &stand->transform());
    // This name feeds both the label and the store, so the clone suffix has to go before either is
    // written.
    car.setName(velox::Object::withoutCloneSuffix(car.name()));

    // On show: it must not fall, drive, sound or think.
    auto* controller = car.getComponent<CarController>();
    if (auto* rb = car.getComponent<velox::Rigidbody>()) rb->setKinematic(true);
    if (controller) {
        controller->setEnabled(false);
        for (velox::AudioSource* source : {controller->audio_, controller->objSkid_Sound, controller->obj_CarImpact_Sound})
            if (source) source->setMute(true);
    }
    if (auto* ai = car.getComponent<CarAI>()) ai->setEnabled(false);

    // Hung by its marker: the marker point sits on the stand, turned like the stand.
    if (velox::Object* marker = controller ? controller->pivotCarSelection : nullptr) {
        // The order matters: the marker goes under the stand first and the car then under the
        // marker. If the marker is part of the car, the reverse would hang the car under its own
        // descendant. Placing and turning the marker comes last, because that carries the car
        // along.
        marker->transform().setParent(&stand->transform(), true);
        car.transform().setParent(&marker->transform(), true);
        marker->transform().setLocalPosition(glm::vec3(0.f));
        marker->transform().setRotation(stand->transform().rotation());
    }

    if (slot.txt_CarName) slot.txt_CarName->setText(displayName(car.name()));

    velox::PreferenceStore& prefs = GamePrefs(*engine());
    prefs.setString(PrefKeys::PlayerCar(p), car.name());
    prefs.setInt(PrefKeys::PlayerCarLastSelection(p), index);
}

void CarSelection::stepPrevious(int slot) {
    if (!hasSlot(slot)) return;
    int& index = ListOfCars[slot].currentCarSelection;
    // Wraps at the start: with 4 cars, index 0 goes to 3. A slot without cars gets -1, which
    // LoadNewCar answers with its warning.
    index = index - 1 < 0 ? carCount(slot) - 1 : index - 1;
    LoadNewCar(slot);
}

void CarSelection::stepNext(int slot) {
    if (!hasSlot(slot)) return;
    const int count = carCount(slot);
    int& index = ListOfCars[slot].currentCarSelection;
    // With 4 cars, index 3 goes to 0. The check on count avoids a remainder by zero.
    index = count > 0 ? (index + 1) % count : 0;
    LoadNewCar(slot);
}

void CarSelection::lastCar(int playerNumber) { stepPrevious(playerNumber); }

void CarSelection::NextCar(int playerNumber) { stepNext(playerNumber); }

// The slot must exist in ListOfCars; callers check that. With nothing stored the current selection
// stays.
void CarSelection::restoreStored(int slot) {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    const std::string key = PrefKeys::PlayerCarLastSelection(slot);
    if (!prefs.hasKey(key)) return;
    const int stored = prefs.getInt(key);
    if (stored >= 0 && stored < carCount(slot)) {
        ListOfCars[slot].currentCarSelection = stored;
    } else {
        prefs.setInt(key, 0);
        ListOfCars[slot].currentCarSelection = 0;
    }
}

// Collects the numbers from 0 up to the slot count, leaving out slot 0's current selection and,
// for n of 2, slot 1's as well. With 4 slots, n of 1 and slot 0 on car 2, the pool is 0, 1 and 3.
// Any other n gives an empty result.
std::vector<int> CarSelection::computerOrder(int n) {
    const int slots = static_cast<int>(ListOfCars.size());
    std::vector<int> pool;
    for (int i = 0; i < slots; ++i) {
        const bool notPlayer1 = i != ListOfCars[0].currentCarSelection;
        const bool notPlayer2 = slots < 2 || i != ListOfCars[1].currentCarSelection;
        if ((n == 1 && notPlayer1) || (n == 2 && notPlayer1 && notPlayer2)) pool.push_back(i);
    }
    // A partial shuffle: draws while k is below the shrinking pool, then the first left.
    std::vector<int> order;
    // A pool of 3 gives two draws, and the one left over is added below, so all 3 are used. A pool
    // of 5 gives three draws plus the first of the two left, 4 in all.
    for (int k = 0; k < static_cast<int>(pool.size()); ++k) {
        const int r = engine()->random().range(0, static_cast<int>(pool.size()));
        order.push_back(pool[r]);
        pool.erase(pool.begin() + r);
    }
    if (!pool.empty()) order.push_back(pool.front());
    return order;
}

void CarSelection::initCarSelection(int NumberOfPlayer) {
    if (ListOfCars.empty()) return;
    // Slot 0 has to be settled before computerOrder reads its selection to leave that car out.
    restoreStored(0);
    LoadNewCar(0);

    const std::vector<int> order = computerOrder(NumberOfPlayer);
    // The picks are car numbers up to the slot count; a slot with fewer cars wraps them.
    auto computerTakes = [&](int slot, std::size_t k) {
        // With no pick left the slot keeps the index it had.
        if (k >= order.size()) return;
        const int count = carCount(slot);
        // Pick 3 in a slot with 2 cars becomes car 1.
        ListOfCars[slot].currentCarSelection = count > 0 ? order[k] % count : 0;
    };

    // Slot 1 goes by the stored player count, the later slots by the argument. A stored count
    // other than 1 or 2 leaves slot 1 untouched.
    const int players = GamePrefs(*engine()).getInt(PrefKeys::HowManyPlayers);
    if (hasSlot(1)) {
        if (players == 2) {
            restoreStored(1);
            LoadNewCar(1);
        } else if (players == 1) {
            computerTakes(1, 0);
            LoadNewCar(1);
        }
    }
    for (int s = 2; s < static_cast<int>(ListOfCars.size()); ++s) {
        // With two players slot 2 is the first computer slot and takes pick 0. Solo, slot 1 has
        // taken pick 0 already, so slot 2 starts at pick 1.
        if (NumberOfPlayer == 2) computerTakes(s, static_cast<std::size_t>(s - 2));
        else if (NumberOfPlayer == 1) computerTakes(s, static_cast<std::size_t>(s - 1));
        LoadNewCar(s);
    }
}

void CarSelection::initCarSelectionFromTrackSelection() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    for (int s = 0; s < static_cast<int>(ListOfCars.size()); ++s) {
        velox::Object* stand = ListOfCars[s].pivotToSpawnCar;
        // A stand that holds anything is left alone, so cars already on show are not created
        // again.
        if (!stand || stand->transform().childCount() > 0) continue;
        const int stored = prefs.getInt(PrefKeys::PlayerCarLastSelection(s));
        // An index outside the slot's list falls back to 0, and LoadNewCar then stores that 0 if
        // the slot has a car.
        ListOfCars[s].currentCarSelection = stored >= 0 && stored < carCount(s) ? stored : 0;
        LoadNewCar(s);
    }
}
