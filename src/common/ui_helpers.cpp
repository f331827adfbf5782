/*
 * Small forwarding calls into the engine's UI, so callers need not fetch components themselves.
 * The two that take an optional object accept null and then do nothing; SelectControl passes null
 * on as "no selection".
 */
#include "common/ui_helpers.h"

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_module.h"
#include "engine/ui/text.h"

void SetLabelText(velox::Object* labelObject, const std::string& text) {
    if (!labelObject) return;
    if (auto* label = labelObject->getComponent<velox::Text>()) label->setText(text);
}

void SetActiveIfAny(velox::Object* object, bool active) {
    if (object) object->setActive(active);
}

void SelectControl(velox::EventSystem& eventSystem, velox::Object* control) { eventSystem.setSelected(control); }

void SetSubmitInputName(velox::InputModule& inputModule, const std::string& name) {
    inputModule.setSubmitInputName(name);
}
