/*
 * Describes nothing, because the component has no fields or operations of its own.
 */
#include "frontend/pivot_car_selection.h"

#include "engine/data/describe.h"

void pivotCarSelection::describe(velox::Describe&) {}
