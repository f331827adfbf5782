/*
 * Registers the fields of a component that just holds the default bindings asset.
 */
#include "input/setup_default_inputs.h"

#include "engine/data/describe.h"
#include "input/default_inputs_values.h"

void SetupDefaultInputs::describe(velox::Describe& d) {
    d.field("SeeInspector", &SetupDefaultInputs::SeeInspector);
    d.field("defaultInputsValues", &SetupDefaultInputs::defaultInputsValues);
}
