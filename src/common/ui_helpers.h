#pragma once

#include <string>

namespace velox {
class Object;
class EventSystem;
class InputModule;
} // namespace velox

/// Sets the text label on `labelObject` (nothing when the object or its label is missing).
void SetLabelText(velox::Object* labelObject, const std::string& text);
/// Shows or hides an optional object (nothing when it is missing).
void SetActiveIfAny(velox::Object* object, bool active);
/// Gives keyboard and pad focus to `control` (nullptr clears it).
void SelectControl(velox::EventSystem& eventSystem, velox::Object* control);
/// The input name that presses the selected control.
void SetSubmitInputName(velox::InputModule& inputModule, const std::string& name);
