/*
 * Registers the asset's list of default bindings under its field name.
 */
#include "input/default_inputs_values.h"

#include "engine/data/describe.h"

void DefaultInputsValues::describe(velox::Describe& d) {
    d.field("ListOfInputs", &DefaultInputsValues::ListOfInputs);
}
