#pragma once

#include "engine/core/behaviour.h"

/// Marks the point inside a car by which it hangs on the car selection's display stand.
class pivotCarSelection : public velox::Behaviour {
    VELOX_COMPONENT(pivotCarSelection)
};
