#pragma once

#include <string>
#include <variant>

namespace velox {

class Object;
struct OperationInfo;

/// The value a bound operation is called with.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, Object*>;

/// One entry of a widget event: call `Type.Operation` on the target object's component
/// of that type, with a fixed argument or, when none was set, the event's own value.
struct Binding {
    Object* target = nullptr;
    std::string typeName;
    const OperationInfo* operation = nullptr;
    OpArg arg;
    bool hasArg = false;

    /// Calls the operation. Returns false (and does nothing) when the target or its
    /// component is gone.
    bool invoke(const OpArg& eventValue = {}) const;
};

} // namespace velox
