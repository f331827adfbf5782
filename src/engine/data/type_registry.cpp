/*
 * Keeps the descriptions of registered classes by name and uses them to work on components whose
 * concrete type is not known here. Lookups return null for an unknown name, while copying and
 * clearing do nothing for a component without a description. Both walk the described fields by
 * address, and clearing descends into lists and records to find pointers to dead objects.
 * Binding::invoke uses its stored operation to call a component on its target.
 */
#include "engine/data/type_registry.h"

#include "engine/core/assert.h"
#include "engine/core/object.h"

#include <algorithm>

namespace velox {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    for (const auto& o : operations)
        if (o.name == opName) return &o;
    return nullptr;
}

TypeInfo& TypeRegistry::add(const std::string& name) {
    auto& slot = m_types[name];
    // Registering a class twice is a start-up bug, not a data error.
    VELOX_ASSERT(!slot);
    // The description is allocated on its own, so the returned reference stays valid as further
    // classes are added.
    slot = std::make_unique<TypeInfo>();
    slot->name = name;
    return *slot;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = m_types.find(std::string(name));
    return it == m_types.end() ? nullptr : it->second.get();
}

std::vector<std::string> TypeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, info] : m_types) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) const {
    const TypeInfo* info = find(name);
    return info && info->createComponent ? info->createComponent() : nullptr;
}

// src's description is applied to both sides, so dst must be of the same class. The enabled state
// is copied separately, after the fields.
void TypeRegistry::copyFields(const Component& src, Component& dst, const CloneMap& map) const {
    const TypeInfo* info = find(src);
    if (!info) return;
    void* s = const_cast<void*>(static_cast<const void*>(&src));
    void* d = static_cast<void*>(&dst);
    for (const FieldInfo& f : info->fields) f.type->copy(f.access(s), f.access(d), map);
    dst.setEnabled(src.enabled());
}

namespace {

// Judges by type alone without looking at values, which lets clearing skip whole lists, such as
// one of numbers, without visiting the elements.
bool holdsReferences(const FieldType& t) {
    switch (t.kind) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef:
    case FieldKind::Binding: return true;
    case FieldKind::List: return holdsReferences(*t.element);
    case FieldKind::Record:
        for (const FieldInfo& f : t.record->fields)
            if (holdsReferences(*f.type)) return true;
        return false;
    default: return false;
    }
}

void clearIn(const FieldType& t, void* field, const DeadSet& dead) {
    switch (t.kind) {
    case FieldKind::ObjectRef: {
        Object*& o = *static_cast<Object**>(field);
        if (o && dead.objects.count(o)) o = nullptr;
        break;
    }
    case FieldKind::ComponentRef:
        if (Component* c = t.getComponent(field); c && dead.components.count(c)) t.setComponent(field, nullptr);
        break;
    case FieldKind::Binding: {
        auto& b = *static_cast<Binding*>(field);
        if (b.target && dead.objects.count(b.target)) b.target = nullptr;
        // A binding can hold a second object as its argument; get_if gives null when the argument
        // is of another type.
        if (auto* o = std::get_if<Object*>(&b.arg); o && *o && dead.objects.count(*o)) *o = nullptr;
        break;
    }
    case FieldKind::List:
        if (holdsReferences(*t.element))
            for (std::size_t i = 0, n = t.size(field); i < n; ++i) clearIn(*t.element, t.at(field, i), dead);
        break;
    case FieldKind::Record:
        for (const FieldInfo& f : t.record->fields) clearIn(*f.type, f.access(field), dead);
        break;
    default: break;
    }
}

} // namespace

void TypeRegistry::clearReferences(Component& c, const DeadSet& dead) const {
    const TypeInfo* info = find(c);
    if (!info) return;
    void* owner = static_cast<void*>(&c);
    for (const FieldInfo& f : info->fields)
        if (holdsReferences(*f.type)) clearIn(*f.type, f.access(owner), dead);
}

// Returns false when there is nothing to call. An argument stored in the binding replaces the
// event's value: with 5 stored, an event passing 2 still calls the operation with 5.
bool Binding::invoke(const OpArg& eventValue) const {
    if (!target || !operation || target->isDestroyed()) return false;
    Component* c = target->getComponent(typeName);
    if (!c) return false;
    operation->invoke(*c, hasArg ? arg : eventValue);
    return true;
}

} // namespace velox
