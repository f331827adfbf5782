/*
 * Describes a slot's selection index, display stand and optional name label, each under its member
 * name.
 */
#include "frontend/_list_of_cars.h"

#include "engine/data/describe.h"
#include "engine/ui/text.h"

void _ListOfCars::describe(velox::Describe& d) {
    d.field("currentCarSelection", &_ListOfCars::currentCarSelection);
    d.field("pivotToSpawnCar", &_ListOfCars::pivotToSpawnCar);
    d.field("txt_CarName", &_ListOfCars::txt_CarName);
}
