#pragma once

namespace velox {
class Describe;
class Object;
class Text;
} // namespace velox

/// One grid slot of the car selection: the car shown and its display stand.
class _ListOfCars {
public:
    /// Index of the shown car in the slot's car list.
    int currentCarSelection = 0;
    /// The stand the shown car hangs on; everything under it goes when another car is shown.
    velox::Object* pivotToSpawnCar = nullptr;
    /// Optional label that shows the shown car's name.
    velox::Text* txt_CarName = nullptr;

    static void describe(velox::Describe& d);
};
