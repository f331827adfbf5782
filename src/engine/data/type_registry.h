#pragma once

#include "engine/data/describe.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace velox {

/// Objects and components that are going away, so that references to them can be
/// cleared before they are freed.
struct DeadSet {
    std::unordered_set<const Object*> objects;
    std::unordered_set<const Component*> components;
};

/// What the engine knows of one component or data-asset class.
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> createComponent; // component classes
    std::function<std::unique_ptr<DataAsset>()> createAsset;     // data-asset classes
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view opName) const;
};

/// Every class that data files may name. Each module registers its classes at start-up
/// (see builtin_types.h); the registry is then read-only.
class TypeRegistry {
public:
    template <typename T>
    void addComponent() {
        TypeInfo& info = add(T::kTypeName);
        info.createComponent = [] { return std::make_unique<T>(); };
        Describe d;
        T::describe(d);
        info.fields = std::move(d.fields());
        info.operations = std::move(d.operations());
    }
    template <typename T>
    void addAsset() {
        TypeInfo& info = add(T::kTypeName);
        info.createAsset = [] { return std::make_unique<T>(); };
        Describe d;
        T::describe(d);
        info.fields = std::move(d.fields());
        info.operations = std::move(d.operations());
    }

    const TypeInfo* find(std::string_view name) const;
    /// A component class's info; also for a class registered under another name.
    const TypeInfo* find(const Component& c) const { return find(c.typeName()); }
    std::vector<std::string> names() const;

    /// Creates a component of the named class (nullptr when unknown or not a component).
    std::unique_ptr<Component> create(std::string_view name) const;
    /// Copies every described field from `src` to `dst` (same class), remapping
    /// references through `map`.
    void copyFields(const Component& src, Component& dst, const CloneMap& map) const;
    /// Sets every described reference of `c` (fields, list entries, nested records,
    /// binding targets) that points at something in `dead` to null, so game code that
    /// tests its references sees the object gone instead of freed memory.
    void clearReferences(Component& c, const DeadSet& dead) const;

private:
    TypeInfo& add(const std::string& name);
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_types;
};

} // namespace velox
