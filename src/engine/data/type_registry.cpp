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

void TypeRegistry::copyFields(const Component& src, Component& dst, const CloneMap& map) const {
    const TypeInfo* info = find(src);
    if (!info) return;
    void* s = const_cast<void*>(static_cast<const void*>(&src));
    void* d = static_cast<void*>(&dst);
    for (const FieldInfo& f : info->fields) f.type->copy(f.access(s), f.access(d), map);
    dst.setEnabled(src.enabled());
}

bool Binding::invoke(const OpArg& eventValue) const {
    if (!target || !operation || target->isDestroyed()) return false;
    Component* c = target->getComponent(typeName);
    if (!c) return false;
    operation->invoke(*c, hasArg ? arg : eventValue);
    return true;
}

} // namespace velox
