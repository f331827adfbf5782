#include "common/ui_helpers.h"

void SetLabelText(velox::Object* labelObject, const std::string& text) {
    (void)labelObject;
    (void)text;
}

void SelectControl(velox::EventSystem& eventSystem, velox::Object* control) {
    (void)eventSystem;
    (void)control;
}

void SetSubmitInputName(velox::InputModule& inputModule, const std::string& name) {
    (void)inputModule;
    (void)name;
}
