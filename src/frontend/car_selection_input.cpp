// Browsing the cars with keys, pad buttons and sticks.
#include "frontend/car_selection.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/prefs/preference_store.h"

#include <algorithm>

namespace {

/// A stick pushed past half travel steps once.
constexpr float kStickPush = 0.5f;
/// Pads whose sticks browse (the two human slots).
constexpr int kBrowsingPads = 2;

std::string binding(const velox::PreferenceStore& prefs, int player, bool pad, int slot) {
    return prefs.getString(PrefKeys::BindingBySlot(player, pad, slot));
}

} // namespace

void CarSelection::onFrame() {
    if (!parentMenu || !parentMenu->activeSelf()) return;
    sticks();
    keys();
}

void CarSelection::sticks() {
    const auto* input = engine()->service<velox::Input>();
    if (!input) return;
    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    const std::string release1 = binding(prefs, 1, true, PrefKeys::SlotLeft);
    const std::string release2 = binding(prefs, 2, true, PrefKeys::SlotLeft);
    const int pads = std::min({input->padCount(), kBrowsingPads, static_cast<int>(l_gamepadActivateJoystick.size())});
    for (int i = 0; i < pads; ++i) {
        const int p = i + 1;
        const std::string right = binding(prefs, p, true, PrefKeys::SlotRight);
        const std::string left = binding(prefs, p, true, PrefKeys::SlotLeft);
        for (int j = 1; j <= 10; ++j) {
            const std::string axis = "Joystick" + std::to_string(p) + "Axis" + std::to_string(j);
            const float value = input->filteredAxis(axis);
            Flag& held = l_gamepadActivateJoystick[i];
            if (value > kStickPush && !held && right == axis) {
                held = true;
                stepNext(i);
            } else if (value < -kStickPush && !held && left == axis) {
                held = true;
                stepPrevious(i);
            } else {
                // Released on the axis bound to Left, so one axis for both directions works.
                const float raw = input->axis(axis);
                if (raw > -kStickPush && raw < kStickPush && held && (axis == release1 || axis == release2)) held = false;
            }
        }
    }
}

void CarSelection::keys() {
    const auto* input = engine()->service<velox::Input>();
    if (!input || !input->anyKeyPressedThisFrame()) return;
    const std::string s = velox::keyCodeName(FindTheKeyCodeUpdate());
    l_gamepadNames.clear();
    for (std::size_t i = 0; i < input->pads().size(); ++i) l_gamepadNames.push_back(input->pads()[i].name + " : " + std::to_string(i));

    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    const int players = prefs.getInt(PrefKeys::HowManyPlayers);
    for (int slot = 0; slot < 2; ++slot) {
        if (slot == 1 && players != 2) break;
        const int p = slot + 1;
        const std::string desktopLeft = binding(prefs, p, false, PrefKeys::SlotLeft);
        const std::string desktopRight = binding(prefs, p, false, PrefKeys::SlotRight);
        // Player 1 always has the arrow keys too; a binding that is the arrow steps once.
        if (s == desktopLeft || (slot == 0 && desktopLeft != "LeftArrow" && s == "LeftArrow")) stepPrevious(slot);
        if (s == desktopRight || (slot == 0 && desktopRight != "RightArrow" && s == "RightArrow")) stepNext(slot);
        if (s == binding(prefs, p, true, PrefKeys::SlotLeft)) stepPrevious(slot);
        if (s == binding(prefs, p, true, PrefKeys::SlotRight)) stepNext(slot);
    }
}

velox::KeyCode CarSelection::FindTheKeyCodeUpdate() const {
    const auto* input = engine()->service<velox::Input>();
    if (!input) return velox::Key::None;
    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    const std::string browsing[] = {
        binding(prefs, 1, false, PrefKeys::SlotLeft),  binding(prefs, 2, false, PrefKeys::SlotLeft),
        binding(prefs, 1, false, PrefKeys::SlotRight), binding(prefs, 2, false, PrefKeys::SlotRight),
        binding(prefs, 1, true, PrefKeys::SlotLeft),   binding(prefs, 2, true, PrefKeys::SlotLeft),
        binding(prefs, 1, true, PrefKeys::SlotRight),  binding(prefs, 2, true, PrefKeys::SlotRight),
        "LeftArrow",                                   "RightArrow",
    };
    auto isBrowsing = [&](velox::KeyCode c) {
        const std::string& name = velox::keyCodeName(c);
        return std::find(std::begin(browsing), std::end(browsing), name) != std::end(browsing);
    };
    // A pad button goes down twice, as "button b of any pad" and, higher up, as "button b
    // of pad n": the any-pad code only decides when it is itself bound, or a player's
    // pad buttons could never browse.
    const velox::KeyCode first = velox::firstKeyCodeWhere([&](velox::KeyCode c) {
        if (!input->pressedThisFrame(c)) return false;
        const bool anyPad = c >= velox::Key::JoystickButton0 && c < velox::Key::Joystick1Button0;
        return !anyPad || isBrowsing(c);
    });
    return first != velox::Key::None && isBrowsing(first) ? first : velox::Key::None;
}
