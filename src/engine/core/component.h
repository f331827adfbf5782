#pragma once

#include <memory>
#include <string>

namespace velox {

class Object;
class Scene;
class Engine;
class Transform;
class Describe;

/// Declares what the registry needs of a component class: its type name, a factory
/// and the list of its fields and operations (`static void describe(Describe&)`).
#define VELOX_COMPONENT(Type)                                                                  \
public:                                                                                        \
    static constexpr const char* kTypeName = #Type;                                            \
    const char* typeName() const override { return kTypeName; }                                \
    [[maybe_unused]] static void describe(::velox::Describe& d);                                                \
                                                                                               \
private:

/// A piece of an object: data plus, for behaviours, game code the frame loop calls.
/// Owned by its Object; lives until the object is destroyed.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual const char* typeName() const = 0;

    Object& object() const { return *m_object; }
    Transform& transform() const;
    /// The scene the object belongs to (nullptr for a template's object).
    Scene* scene() const;
    /// The engine the object's scene runs in (nullptr for a template's object).
    Engine* engine() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    /// Taking part in the running game: enabled, object active in its hierarchy, in a
    /// running scene, not destroyed.
    bool isLive() const { return m_live; }

    /// Asked once a data file holding this component has been read and its references
    /// resolved: "" when the component is complete, else what is missing. A non-empty
    /// answer makes the whole file a loading error (nothing of it stays loaded).
    virtual std::string validateLoaded() const { return {}; }

protected:
    /// Called once the component sits on its object.
    virtual void onAttached() {}
    /// The component became live / stopped being live (systems register here).
    virtual void onEnterWorld() {}
    virtual void onLeaveWorld() {}
    /// The object goes away; after onLeaveWorld.
    virtual void onDestroying() {}

private:
    friend class Object;
    friend class Scene;
    Object* m_object = nullptr;
    bool m_enabled = true;
    bool m_live = false;
};

} // namespace velox
