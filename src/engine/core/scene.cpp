/*
 * Owns the objects of a scene and drives their life: creation, cloning, lookup, deferred
 * destruction, moves between scenes and the per-frame hooks. m_objects holds the ownership, while
 * m_roots and m_behaviours are plain pointers that must be kept in step with it. A behaviour is
 * listed at its creation step, gets onStart in a later frame and takes part in the physics, frame
 * and GUI calls only after that. Destroying first marks a subtree, and flushDestroyed removes it
 * later. Slots of departed behaviours are set to null and closed up in flushDestroyed, so indexes
 * hold while hooks run.
 */
#include "engine/core/scene.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/type_registry.h"

#include <algorithm>

namespace velox {

Scene::Scene(Engine& engine, std::string name) : m_engine(&engine), m_name(std::move(name)) {}

Scene::~Scene() {
    // Everything leaves the world before anything is freed, so no component sees a
    // neighbour that is already gone.
    m_tearingDown = true;
    // With m_tearingDown set, refreshLiveness finds nothing live and calls the leave hooks. The
    // roots are copied because a hook may change the list.
    for (Object* root : std::vector<Object*>(m_roots)) root->refreshLiveness();
    for (auto& o : m_objects)
        for (auto& c : o->m_components) c->onDestroying();
    // The scheduler's entries point at their owners, so they are stopped while the behaviours
    // still exist.
    for (Behaviour* b : m_behaviours)
        if (b) m_engine->routines().stopAll(*b);
    m_behaviours.clear();
    m_roots.clear();
    // Children before parents, so transforms never point at freed parents.
    while (!m_objects.empty()) m_objects.pop_back();
    m_systems.clear();
}

// Takes ownership and links parent and child directly, without refreshing liveness; the caller
// does that once the object is complete. Only objects without a parent are listed in m_roots.
void Scene::adopt(std::unique_ptr<Object> object, Transform* parent) {
    Object& o = *object;
    o.m_scene = this;
    m_objects.push_back(std::move(object));
    if (parent) {
        o.m_transform.m_parent = parent;
        parent->m_children.push_back(&o.m_transform);
    } else {
        m_roots.push_back(&o);
    }
}

Object& Scene::createObject(std::string name, Transform* parent) {
    auto object = std::make_unique<Object>(std::move(name));
    Object& o = *object;
    adopt(std::move(object), parent);
    o.refreshLiveness();
    return o;
}

// Copies in passes: objects, components, fields, then onAttached. Nothing enters the world here,
// so the caller can still place the copy before refreshing it.
Object& Scene::cloneInto(const Object& original, Transform* parent, bool cloneSuffix) {
    const TypeRegistry& types = m_engine->types();
    CloneMap map;
    std::vector<std::pair<const Object*, Object*>> pairs;
    // First every object and component, so that references can be pointed at copies.
    std::vector<std::pair<const Object*, Transform*>> work{{&original, parent}};
    Object* top = nullptr;
    while (!work.empty()) {
        auto [src, into] = work.back();
        work.pop_back();
        auto copy = std::make_unique<Object>(src->m_name);
        Object& o = *copy;
        o.m_tag = src->m_tag;
        o.m_layer = src->m_layer;
        o.m_activeSelf = src->m_activeSelf;
        o.m_transform.m_localPosition = src->m_transform.m_localPosition;
        o.m_transform.m_localRotation = src->m_transform.m_localRotation;
        o.m_transform.m_localScale = src->m_transform.m_localScale;
        adopt(std::move(copy), into);
        // The first item taken from the work list is the original itself, so this is the root of
        // the copy.
        if (!top) top = &o;
        map.objects[src] = &o;
        pairs.emplace_back(src, &o);
        const auto& kids = src->m_transform.children();
        // Pushed in reverse because the list is taken from the back: children A, B, C go in as C,
        // B, A and are attached as A, B, C.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) work.emplace_back(&(*it)->object(), &o.m_transform);
    }
    for (auto& [src, dst] : pairs) {
        for (const auto& c : src->m_components) {
            std::unique_ptr<Component> made = types.create(c->typeName());
            if (!made) {
                // The copy goes on without this component. It gets no entry in the map, so the
                // field pass below skips it.
                m_engine->log().error("cannot copy component '{}' of '{}': its class is not registered", c->typeName(), src->m_name);
                continue;
            }
            // Set directly instead of through addComponent, which would call onAttached before the
            // fields are copied.
            made->m_object = dst;
            map.components[c.get()] = made.get();
            dst->m_components.push_back(std::move(made));
        }
    }
    // Runs only when every copy exists, so a field of the first component can refer to the last
    // one.
    for (auto& [src, dst] : pairs)
        for (const auto& c : src->m_components)
            if (auto it = map.components.find(c.get()); it != map.components.end()) types.copyFields(*c, *it->second, map);
    for (auto& [src, dst] : pairs)
        for (auto& c : dst->m_components) c->onAttached();
    // Only the top object gets the suffix, and it is added each time: a copy of "Comet(Clone)" is
    // named "Comet(Clone)(Clone)".
    if (cloneSuffix) top->m_name += Object::kCloneSuffix;
    return *top;
}

// Without a refresh, the copy stays out of the world until something else refreshes it.
Object& Scene::copyHierarchy(const Object& original, Transform* parent) { return cloneInto(original, parent, false); }

Object& Scene::instantiate(const Object& original, Transform* parent) {
    Object& copy = cloneInto(original, parent, true);
    copy.refreshLiveness();
    return copy;
}

Object& Scene::instantiate(const Object& original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    Object& copy = cloneInto(original, parent, true);
    // Placed before the refresh, so the creation steps and enter hooks find the object where it
    // was asked to be.
    copy.m_transform.setPosition(position);
    copy.m_transform.setRotation(rotation);
    copy.refreshLiveness();
    return copy;
}

// An object of another scene is passed on to that scene, and one without a scene is left alone.
// The marks take effect at once, as the run methods skip marked objects, but the memory stays
// until flushDestroyed.
void Scene::destroy(Object& object) {
    if (object.m_scene != this) {
        if (object.m_scene) object.m_scene->destroy(object);
        return;
    }
    std::vector<Object*> subtree;
    collectSubtree(object, subtree);
    for (Object* o : subtree) o->m_destroyRequested = true;
    m_pendingDestroy.push_back(&object);
}

std::size_t Scene::flushDestroyed() {
    std::size_t removed = 0;
    // Hooks called during removal may destroy more objects. Those requests land in the emptied
    // list and are handled by the next turn.
    while (!m_pendingDestroy.empty()) {
        std::vector<Object*> pending;
        pending.swap(m_pendingDestroy);
        // The pointer may be stale, as when an object was destroyed twice, so it is only compared
        // and not followed until a match is found.
        for (Object* root : pending) {
            // Already gone with an ancestor destroyed in the same frame.
            auto alive = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == root; });
            if (alive == m_objects.end()) continue;
            std::vector<Object*> subtree;
            collectSubtree(*root, subtree);
            // Counts objects, not requests. With a parent of two children and one of those
            // children both pending, the total is 3 in either order: 3 and a skip, or 1 and then
            // 2.
            removed += subtree.size();
            removeSubtree(*root);
        }
    }
    if (m_behavioursDirty) {
        std::erase(m_behaviours, nullptr);
        m_behavioursDirty = false;
    }
    return removed;
}

// The order matters: leave the world, announce the end and stop routines, clear references held
// elsewhere, unlink, and only then free.
void Scene::removeSubtree(Object& root) {
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    // Out of the world first (the destroyed flag makes everything leave).
    root.m_activeSelf = false;
    root.refreshLiveness();
    for (Object* o : subtree) {
        for (auto& c : o->m_components) {
            c->onDestroying();
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                m_engine->routines().stopAll(*b);
                auto it = std::find(m_behaviours.begin(), m_behaviours.end(), b);
                if (it != m_behaviours.end()) {
                    *it = nullptr;
                    m_behavioursDirty = true;
                }
            }
        }
    }
    DeadSet dead;
    for (Object* o : subtree) {
        dead.objects.insert(o);
        for (auto& c : o->m_components) dead.components.insert(c.get());
    }
    // Goes through the scene manager and not just this scene, and comes before the freeing, while
    // the dead pointers still name real objects.
    m_engine->scenes().forgetReferencesTo(dead);
    // Takes the root out of its parent's child list, which would otherwise keep a freed pointer.
    root.m_transform.detachFromParent();
    std::erase(m_roots, &root);
    std::erase_if(m_objects, [&](const std::unique_ptr<Object>& p) { return dead.objects.count(p.get()) > 0; });
}

void Scene::forgetReferencesTo(const DeadSet& dead) {
    const TypeRegistry& types = m_engine->types();
    for (const auto& o : m_objects) {
        if (dead.objects.count(o.get())) continue;
        for (const auto& c : o->m_components) types.clearReferences(*c, dead);
    }
}

// Appends depth first, each parent before its children and siblings in order: a root with children
// A and B, where A has child A1, gives root, A, A1, B.
void Scene::collectSubtree(Object& root, std::vector<Object*>& out) const {
    std::vector<Object*> work{&root};
    while (!work.empty()) {
        Object* o = work.back();
        work.pop_back();
        out.push_back(o);
        const auto& kids = o->m_transform.children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) work.push_back(&(*it)->object());
    }
}

// With a slash, the first part must name an active root and the rest is looked up below it:
// "Body/Wheel" looks for "Wheel" under a root "Body". If that fails, the next root of the same
// name is tried. Without a slash, every object is searched, at whatever depth.
Object* Scene::find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        const auto slash = name.find('/');
        const std::string_view first = name.substr(0, slash);
        for (Object* r : m_roots)
            if (r->m_name == first && r->activeInHierarchy())
                if (Transform* t = r->m_transform.find(name.substr(slash + 1)); t && t->object().activeInHierarchy())
                    return &t->object();
        return nullptr;
    }
    for (const auto& o : m_objects)
        if (o->m_name == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
    for (const auto& o : m_objects)
        if (o->m_tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<Object*> Scene::findAll(std::string_view tag) const {
    std::vector<Object*> out;
    for (const auto& o : m_objects)
        if (o->m_tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// Called from refreshLiveness just before onCreate, so the hooks run in the order of creation.
void Scene::registerBehaviour(Behaviour& b) { m_behaviours.push_back(&b); }

void Scene::activate() {
    if (m_running) return;
    // Must come first, since refreshLiveness keeps everything out of a scene that is not running.
    m_running = true;
    // One pass over the roots gives every object its creation step, engine parts first
    // within each hierarchy.
    std::vector<Object*> roots = m_roots;
    // Gathered before any hook runs. An object that a hook creates is refreshed by its own
    // creation call, as the scene is already running.
    std::vector<Object*> all;
    for (Object* r : roots) collectSubtree(*r, all);
    // Engine components of the whole scene first, then the behaviours' creation steps
    // in creation order.
    for (Object* o : all)
        for (auto& c : o->m_components) {
            if (dynamic_cast<Behaviour*>(c.get())) continue;
            const bool live = o->activeInHierarchy() && c->m_enabled;
            if (live && !c->m_live) {
                // Marked here so that the refresh over the roots below does not call onEnterWorld
                // a second time.
                c->m_live = true;
                c->onEnterWorld();
            }
        }
    for (Object* r : roots) r->refreshLiveness();
}

void Scene::moveObjectTo(Object& root, Scene& target) {
    // Only roots can move; a child object or a move to the same scene is ignored.
    if (&target == this || root.m_transform.parent()) return;
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    // Leave this scene's systems, join the target's.
    const bool wasActive = root.m_activeSelf;
    // Switched off while m_scene is still the old scene, so the leave hooks run against the
    // systems the components had joined.
    root.m_activeSelf = false;
    root.refreshLiveness();
    for (Object* o : subtree) {
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& p) { return p.get() == o; });
        // Only the owning pointer changes hands. The object keeps its address, so pointers to it
        // stay good.
        std::unique_ptr<Object> owned = std::move(*it);
        m_objects.erase(it);
        o->m_scene = &target;
        target.m_objects.push_back(std::move(owned));
        // Behaviours not yet created are in no list and register with the target at their creation
        // step. Created ones are carried over here, because m_created stays set and onCreate will
        // not run again.
        for (auto& c : o->m_components)
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->m_created) {
                auto bi = std::find(m_behaviours.begin(), m_behaviours.end(), b);
                if (bi != m_behaviours.end()) {
                    *bi = nullptr;
                    m_behavioursDirty = true;
                }
                target.m_behaviours.push_back(b);
            }
    }
    std::erase(m_roots, &root);
    target.m_roots.push_back(&root);
    // Restores the object's own flag. If the target is not running yet, the refresh leaves
    // everything out until its activate.
    root.m_activeSelf = wasActive;
    root.refreshLiveness();
}

void Scene::runStarts(unsigned long long frame) {
    for (std::size_t i = 0; i < m_behaviours.size(); ++i) {
        Behaviour* b = m_behaviours[i];
        // A behaviour created in frame 7 can start in frame 8 at the earliest. A disabled or
        // inactive one is not live, so its start waits until it is.
        if (!b || b->m_started || !b->m_live || b->m_createdFrame >= frame || b->object().isDestroyed()) continue;
        b->m_started = true;
        b->onStart();
    }
}

void Scene::runPhysicsStep(float dt) {
    // The count is fixed up front, so behaviours registered by a hook are not visited in this
    // pass.
    const std::size_t n = m_behaviours.size();
    const bool watched = m_engine->presenting();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        // Behaviours whose onlyShows is true are skipped while the engine is not presenting.
        if (b && b->m_started && b->m_live && !b->object().isDestroyed() && (watched || !b->onlyShows())) b->onPhysicsStep();
    }
    // Systems step after the behaviours, so changes made in onPhysicsStep are in place for this
    // same step.
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->fixedStep(dt);
}

void Scene::runFrame() {
    const std::size_t n = m_behaviours.size();
    const bool watched = m_engine->presenting();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        if (b && b->m_started && b->m_live && !b->object().isDestroyed() && (watched || !b->onlyShows())) b->onFrame();
    }
    // Runs after every onFrame call of this scene, so the systems see the results of the frame.
    for (std::size_t i = 0; i < m_systems.size(); ++i) m_systems[i].second->lateFrame();
}

void Scene::runGui(Gui& gui) {
    const std::size_t n = m_behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = m_behaviours[i];
        // The same conditions as in runFrame, except that presenting and onlyShows are not asked.
        if (b && b->m_started && b->m_live && !b->object().isDestroyed()) b->onGui(gui);
    }
}

} // namespace velox
