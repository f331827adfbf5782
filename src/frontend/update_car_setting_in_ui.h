#pragma once

#include "engine/core/behaviour.h"

/// Lets every car of the scene take the bindings just changed on the input settings page.
class UpdateCarSettingInUI : public velox::Behaviour {
    VELOX_COMPONENT(UpdateCarSettingInUI)
public:
    void updateAllCarInputsWhenExitInputMenu();
};
