#pragma once

namespace velox {
class Describe;
class Object;
} // namespace velox

/// One grid slot of the car selection: the car shown and its display stand.
class _ListOfCars {
public:
    /// Index of the shown car in the slot's car list.
    int currentCarSelection = 0;
    /// The stand the shown car hangs on; everything under it goes when another car is shown.
    velox::Object* pivotToSpawnCar = nullptr;

    static void describe(velox::Describe& d);
};
