/*
 * Builds small physics scenes for tests and records the contacts they produce. The fixture owns a
 * world and can serve as a base of a test class or as a local variable, which gives each table
 * case a fresh world. A test places objects through the helpers, adds a recorder where it wants
 * events, steps the world, then reads bodies, ray hits or recorded events.
 */
#pragma once

#include "support/test_world.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velox::test {

/// A flat square grid of triangles at height y, `cells` × `cells` quads of `cellSize`
/// metres, centred on the origin.
inline void flatGrid(int cells, float cellSize, float y, std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
    const float half = cells * cellSize * 0.5f;
    // Vertices go in row by row along x, and the indices below count from 0, so vertices must be
    // empty on entry.
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) vertices.emplace_back(x * cellSize - half, y, z * cellSize - half);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // With cells = 1 the corners are a = 0, b = 1, c = 2, d = 3. The order a, c, b and b,
            // c, d makes both triangles face +y; reversing it would turn the ground's normals
            // downward.
            const int a = z * (cells + 1) + x, b = a + 1, c = a + cells + 1, d = c + 1;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
}

/// Writes down the physics events it gets: "enter:Other", "exit:Other", "hit:Other".
class ContactRecorder : public Behaviour {
    VELOX_COMPONENT(ContactRecorder)
public:
    std::vector<std::string> events;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& other) override { events.push_back("enter:" + other.object().name()); }
    void onTriggerExit(Collider& other) override { events.push_back("exit:" + other.object().name()); }
    void onCollision(const Collision& c) override {
        events.push_back("hit:" + c.object().name());
        // Only hits are stored here, so an index into collisions matches events only while no
        // trigger event has been recorded.
        collisions.push_back(c);
    }
    int count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }
};

/// A TestWorld with helpers that build physics objects.
struct PhysicsWorldFixture {
    TestWorld w;

    PhysicsWorld& physics() { return w.scene().system<PhysicsWorld>(); }

    // The height goes into the vertices while the object's transform is left alone. The defaults
    // span -10 to 10 m in x and z.
    Object& ground(float y = 0, int cells = 10, float cellSize = 2) {
        Object& o = w.create("Ground");
        std::vector<glm::vec3> v;
        std::vector<int> i;
        flatGrid(cells, cellSize, y, v, i);
        o.addComponent<MeshCollider>().setMesh(std::move(v), std::move(i));
        return o;
    }
    /// A dynamic box body of the given size at a position.
    Rigidbody& box(const std::string& name, const glm::vec3& at, const glm::vec3& size = glm::vec3(1.f), float mass = 1) {
        Object& o = w.create(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().setSize(size);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    Object& staticBox(const std::string& name, const glm::vec3& at, const glm::vec3& size, bool trigger = false) {
        Object& o = w.create(name);
        o.transform().setPosition(at);
        auto& b = o.addComponent<BoxCollider>();
        b.setSize(size);
        b.setTrigger(trigger);
        return o;
    }
    // The tests count a frame as 0.02 s, so step(50) is one second.
    void step(int n = 1) { w.stepFrames(n); }
};

} // namespace velox::test
