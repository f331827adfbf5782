/*
 * Keeps one scene's lists of render components, which the renderer reads to build a frame. Each
 * add and remove overload picks the list by pointer type, and lateFrame steps the emitters. The
 * pointers are borrowed, so a component has to be removed before it is destroyed.
 */
#pragma once

#include "engine/core/scene_system.h"

#include <algorithm>
#include <vector>

namespace velox {

class Camera;
class Environment;
class Light;
class MeshRenderer;
class ParticleEmitter;
class Scene;

/// What one scene shows: its live cameras, meshes, lights, environment and particle
/// effects, in the order they came live. Steps the particle effects every frame.
class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : m_scene(scene) {}

    // Adding twice or removing something absent changes nothing, so callers need not track whether
    // a component is already listed.
    void add(MeshRenderer* m) { addTo(m_meshes, m); }
    void remove(MeshRenderer* m) { std::erase(m_meshes, m); }
    void add(Camera* c) { addTo(m_cameras, c); }
    void remove(Camera* c) { std::erase(m_cameras, c); }
    void add(Light* l) { addTo(m_lights, l); }
    void remove(Light* l) { std::erase(m_lights, l); }
    void add(Environment* e) { addTo(m_environments, e); }
    void remove(Environment* e) { std::erase(m_environments, e); }
    void add(ParticleEmitter* p) { addTo(m_emitters, p); }
    void remove(ParticleEmitter* p) { std::erase(m_emitters, p); }

    const std::vector<MeshRenderer*>& meshes() const { return m_meshes; }
    const std::vector<Camera*>& cameras() const { return m_cameras; }
    // Order matters here: the renderer uses the front light, so removing that one hands its place
    // to the next in the list.
    const std::vector<Light*>& lights() const { return m_lights; }
    const std::vector<Environment*>& environments() const { return m_environments; }
    const std::vector<ParticleEmitter*>& emitters() const { return m_emitters; }

    void lateFrame() override;

private:
    template <typename T>
    static void addTo(std::vector<T*>& list, T* item) {
        // A linear search keeps each pointer unique; a duplicate mesh would be gathered, and a
        // duplicate emitter stepped, twice a frame.
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    Scene& m_scene;
    std::vector<MeshRenderer*> m_meshes;
    std::vector<Camera*> m_cameras;
    std::vector<Light*> m_lights;
    std::vector<Environment*> m_environments;
    std::vector<ParticleEmitter*> m_emitters;
};

} // namespace velox
