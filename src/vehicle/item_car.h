#pragma once

#include <vector>

namespace velox {
class Describe;
class Object;
} // namespace velox

/// The cars that can be chosen for one grid slot, in the order the selection screen
/// cycles through them. Entries are car templates (the root object of a car file); an
/// entry may be left empty by the designer.
class ItemCar {
public:
    std::vector<velox::Object*> Cars;

    static void describe(velox::Describe& d);
};
