#pragma once

#include "engine/core/behaviour.h"

#include <memory>

class DefaultInputsValues;

/// Scene holder of the default bindings asset; no behaviour of its own.
class SetupDefaultInputs : public velox::Behaviour {
    VELOX_COMPONENT(SetupDefaultInputs)
public:
    bool SeeInspector = false;
    std::shared_ptr<const DefaultInputsValues> defaultInputsValues;
};
