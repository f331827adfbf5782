#pragma once

#include "engine/core/component.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace velox {

class Scene;

/// A thing in a scene: name, tag, layer, active flag, placement and components.
/// Owned by its Scene (templates are held by dormant scenes).
class Object {
public:
    static constexpr const char* kUntagged = "Untagged";
    /// Appended to the name of an instantiated copy.
    static constexpr std::string_view kCloneSuffix = "(Clone)";
    /// The name with every clone suffix taken out ("Comet(Clone)" → "Comet").
    static std::string withoutCloneSuffix(std::string name);

    explicit Object(std::string name = "Object");
    ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool compareTag(std::string_view tag) const { return m_tag == tag; }
    /// Layer 0–31; other values are clamped.
    int layer() const { return m_layer; }
    void setLayer(int layer);

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    /// Activating runs the creation steps of behaviours that never had them (in a
    /// running scene); deactivating stops their routines, as for a removed object.
    void setActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }

    /// Destroy was asked for; the object goes at the end of the frame.
    bool isDestroyed() const { return m_destroyRequested; }

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        addComponent(std::move(c));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component);

    template <typename T>
    T* getComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// First component of type T on this object or a descendant (depth first).
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* child : m_transform.children())
            if (auto* t = child->object().template getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        getComponents(out);
        for (Transform* child : m_transform.children())
            child->object().template getComponentsInChildren<T>(out, includeInactive);
    }
    /// First component of type T on this object or an ancestor.
    template <typename T>
    T* getComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->parent())
            if (auto* c = t->object().template getComponent<T>()) return c;
        return nullptr;
    }
    Component* getComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    /// Descendant object by path of names ("Body/Wheel_FR"), inactive ones included.
    Object* findChild(std::string_view path) const {
        Transform* t = m_transform.find(path);
        return t ? &t->object() : nullptr;
    }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    void hierarchyActivityMayHaveChanged(bool wasActiveInHierarchy);
    /// Brings every component of this object and its descendants in or out of the world
    /// to match the current state.
    void refreshLiveness();

    std::string m_name;
    std::string m_tag = kUntagged;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_destroyRequested = false;
    Scene* m_scene = nullptr;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
};

} // namespace velox
