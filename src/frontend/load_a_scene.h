#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/routine.h"

#include <string>

/// A general scene loader for buttons: load a scene of the build list by its index, or
/// start the running scene again. The new scene takes over once it is loaded.
class LoadAScene : public velox::Behaviour {
    VELOX_COMPONENT(LoadAScene)
public:
    void LoadASceneWithThisNumber(int value);
    /// Loads the running scene again, from its start.
    void ReloadAScene();
    velox::Routine E_Load_LCD(std::string value);
    velox::Routine E_Load_LCD_With_Int(int value);
};
