/*
 * Describes both binding lists under their members' own names.
 */
#include "input/_list_of_inputs.h"

#include "engine/data/describe.h"

void _ListOfInputs::describe(velox::Describe& d) {
    d.field("Desktop", &_ListOfInputs::Desktop);
    d.field("Gamepad", &_ListOfInputs::Gamepad);
}
