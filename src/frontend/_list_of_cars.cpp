#include "frontend/_list_of_cars.h"

#include "engine/data/describe.h"

void _ListOfCars::describe(velox::Describe& d) {
    d.field("currentCarSelection", &_ListOfCars::currentCarSelection);
    d.field("pivotToSpawnCar", &_ListOfCars::pivotToSpawnCar);
}
