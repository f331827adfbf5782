#pragma once

#include "engine/data/describe.h"

#include <type_traits>

/// A bool that can sit in a list the data loader fills: std::vector<bool> packs its
/// bits and has no element to point at, so designer lists of switches hold Flags.
/// Reads and writes like a bool.
struct Flag {
    bool value = false;
    Flag() = default;
    Flag(bool v) : value(v) {}
    operator bool() const { return value; }
};
static_assert(std::is_standard_layout_v<Flag> && sizeof(Flag) == sizeof(bool));

/// Loaded and copied as a plain bool (`true` / `false` in data files).
template <>
inline const velox::FieldType& velox::fieldTypeOf<Flag>() {
    static const FieldType type = [] {
        FieldType t;
        t.kind = FieldKind::Bool;
        t.name = "bool";
        t.copy = &detail::copyPlain<Flag>;
        return t;
    }();
    return type;
}
