/*
 * Keeps each component's in-world state in step with its object. Changes to an active flag, an
 * enabled flag or the component list lead to refreshLiveness, which works out whether each
 * component of the subtree should be live, compares that with m_live and calls the enter or leave
 * hook only on a difference. An object without a scene is skipped there, so it can be put together
 * first and brought to life after a scene has adopted it.
 */
#include "engine/core/object.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace velox {

Transform& Component::transform() const { return m_object->transform(); }
Scene* Component::scene() const { return m_object ? m_object->scene() : nullptr; }
Engine* Component::engine() const {
    Scene* s = scene();
    return s ? &s->engine() : nullptr;
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_object) m_object->refreshLiveness();
}

std::string Object::withoutCloneSuffix(std::string name) {
    // The search restarts from the front after each erase, so a suffix formed by the removal goes
    // too: "A(Clo(Clone)ne)" becomes "A(Clone)", then "A".
    for (auto at = name.find(kCloneSuffix); at != std::string::npos; at = name.find(kCloneSuffix))
        name.erase(at, kCloneSuffix.size());
    return name;
}

Object::Object(std::string name) : m_name(std::move(name)), m_transform(*this) {}

Object::~Object() = default;

bool Object::activeInHierarchy() const {
    for (const Transform* t = &m_transform; t; t = t->parent())
        if (!t->object().m_activeSelf) return false;
    return true;
}

void Object::setLayer(int layer) {
    m_layer = layer < 0 ? 0 : layer > 31 ? 31 : layer;
    if (m_scene) m_scene->noteLayerChange();
}

void Object::setActive(bool active) {
    if (m_activeSelf == active) return;
    // Taken before the flag changes. Under an inactive parent the answer is false both before and
    // after, and no refresh is needed.
    const bool was = activeInHierarchy();
    m_activeSelf = active;
    hierarchyActivityMayHaveChanged(was);
}

void Object::hierarchyActivityMayHaveChanged(bool wasActiveInHierarchy) {
    if (wasActiveInHierarchy != activeInHierarchy()) refreshLiveness();
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    // The owner must be set before onAttached, which may ask for it; entering the world comes
    // last.
    ref.m_object = this;
    m_components.push_back(std::move(component));
    ref.onAttached();
    refreshLiveness();
    return ref;
}

Component* Object::getComponent(std::string_view typeName) const {
    for (const auto& c : m_components)
        if (typeName == c->typeName()) return c.get();
    return nullptr;
}

void Object::refreshLiveness() {
    if (!m_scene) return;
    std::vector<Object*> subtree;
    m_scene->collectSubtree(*this, subtree);
    const unsigned long long frame = m_scene->engine().clock().frameCount();
    // Engine components come into the world first, so that every behaviour's creation
    // step finds its bodies and widgets ready.
    for (Object* o : subtree) {
        const bool worldActive = o->m_scene->isRunning() && o->activeInHierarchy() && !o->m_scene->m_tearingDown;
        // Indexed with the size read each turn, because a hook may add components and reallocate
        // the vector.
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component& c = *o->m_components[i];
            if (dynamic_cast<Behaviour*>(&c)) continue;
            const bool live = worldActive && c.m_enabled;
            if (live == c.m_live) continue;
            // Set before the hook, so a refresh started from inside it does not call the hook
            // again.
            c.m_live = live;
            live ? c.onEnterWorld() : c.onLeaveWorld();
        }
    }
    for (Object* o : subtree) {
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(o->m_components[i].get());
            if (!b) continue;
            const bool worldActive = o->m_scene->isRunning() && o->activeInHierarchy() && !o->m_scene->m_tearingDown;
            // The enabled flag is not asked here: a disabled behaviour on an active object still
            // gets its one creation step.
            if (worldActive && !b->m_created) {
                b->m_created = true;
                b->m_createdFrame = frame;
                o->m_scene->registerBehaviour(*b);
                b->onCreate();
            }
            // Worked out again because onCreate may have disabled the behaviour or deactivated its
            // object.
            const bool live = o->m_scene->isRunning() && o->activeInHierarchy() && !o->m_scene->m_tearingDown &&
                              b->m_enabled && b->m_created;
            if (live == b->m_live) continue;
            b->m_live = live;
            live ? b->onEnterWorld() : b->onLeaveWorld();
        }
    }
}

} // namespace velox
