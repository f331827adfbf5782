#pragma once

#include <vector>

namespace velox {
class Describe;
class Object;
class Text;
} // namespace velox

/// One player's widgets on the controls page; every list is indexed by action slot, so
/// entry r of each list belongs to row r. Entries may be missing (null): a row without a
/// button is left out of the comparisons with the selection and out of hiding and
/// showing, and a row without a binding label simply shows nothing.
class _ListOfVisualizationObjects {
public:
    /// The rows' titles ("Accelerate"); the length of this list is the row count.
    std::vector<velox::Text*> Names;
    /// The rows' buttons ("Btn_Acceleration_J1"); the objects the player selects.
    std::vector<velox::Object*> Buttons;
    /// Decoration shown and hidden with its row.
    std::vector<velox::Object*> Shadow;
    /// The labels that show each row's binding (the "txt" child of the row's button).
    std::vector<velox::Text*> InputNames;
    /// The player's message line.
    velox::Text* Info = nullptr;

    static void describe(velox::Describe& d);
};
