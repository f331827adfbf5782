/*
 * Opens and closes the controls page and watches for a way out of it. m_open is the state that
 * ties it together: Open sets it, and close clears it and tells whether there was anything to
 * close. Leave and onDisable both go through close, so the bindings screen is shut down once per
 * opening.
 */
#include "input/controls_page.h"

#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "input/setup_inputs.h"

namespace {

velox::EventSystem* eventSystemOf(velox::Engine& engine) {
    velox::Object* o = engine.find("EventSystem");
    return o ? o->getComponent<velox::EventSystem>() : nullptr;
}

} // namespace

void ControlsPage::describe(velox::Describe& d) {
    d.field("setupInputs", &ControlsPage::setupInputs);
    d.field("firstSelected", &ControlsPage::firstSelected);
    d.field("obj_Page", &ControlsPage::obj_Page);
    d.field("obj_HideWhileOpen", &ControlsPage::obj_HideWhileOpen);
    d.field("focusOnLeave", &ControlsPage::focusOnLeave);
    d.field("b_OpenOnStart", &ControlsPage::b_OpenOnStart);
    d.field("onLeave", &ControlsPage::onLeave);
    d.operation("Open", &ControlsPage::Open);
    d.operation("Leave", &ControlsPage::Leave);
}

void ControlsPage::onStart() {
    if (b_OpenOnStart && !m_open) Open();
}

void ControlsPage::Open() {
    m_open = true;
    if (obj_HideWhileOpen) obj_HideWhileOpen->setActive(false);
    if (obj_Page) obj_Page->setActive(true);
    if (setupInputs) {
        // Reloading comes before the capture triggers are switched on, because it ends a running
        // capture and replaces the working copy.
        setupInputs->InitWhenButtonInputsIsPressed();
        setupInputs->EnableDisabled_SetupInput(true);
    }
    if (velox::EventSystem* es = eventSystemOf(*engine())) es->setSelected(firstSelected);
}

void ControlsPage::Leave() {
    // m_open is already false when the bindings below run, so one that disables this page makes
    // onDisable's close do nothing.
    if (!close()) return;
    // Works on a copy, so a binding that changes onLeave cannot invalidate the loop.
    const std::vector<velox::Binding> bindings = onLeave;
    for (const velox::Binding& b : bindings) b.invoke();
    if (obj_Page) obj_Page->setActive(false);
    if (obj_HideWhileOpen) obj_HideWhileOpen->setActive(true);
    if (velox::EventSystem* es = eventSystemOf(*engine()); es && focusOnLeave) es->setSelected(focusOnLeave);
}

void ControlsPage::onDisable() { close(); }

bool ControlsPage::close() {
    if (!m_open) return false;
    m_open = false;
    if (setupInputs) {
        setupInputs->StopAllCoroutine();
        setupInputs->EnableDisabled_SetupInput(false);
    }
    return true;
}

void ControlsPage::onFrame() {
    // While a capture waits for input, Escape and Back do not leave the page.
    if (!m_open || !setupInputs || setupInputs->b_WaitForInputs) return;
    const velox::Input* in = engine()->service<velox::Input>();
    if (!in) return;
    bool leave = in->pressedThisFrame(velox::Key::Escape);
    for (std::size_t i = 0; i < setupInputs->ListOfInputs.size() && i < 2; ++i) {
        const auto& pad = setupInputs->ListOfInputs[i].Gamepad;
        if (pad.size() <= static_cast<std::size_t>(PrefKeys::SlotBack)) continue;
        const velox::KeyCode back = velox::keyCodeFromName(pad[PrefKeys::SlotBack]);
        // Only pad codes count, so a keyboard key stored in the Back slot does not close the page.
        leave = leave || (velox::isPadKeyCode(back) && in->pressedThisFrame(back));
    }
    if (leave) Leave();
}
