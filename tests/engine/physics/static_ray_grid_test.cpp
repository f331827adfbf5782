// The ray grid must hand a ray every static solid it may hit, in the order in which a
// ray tested them one object after another: each mesh placed as built with at least
// the triangles a search of that mesh finds, in the mesh's own order, and every other
// object whose box the ray's box meets. Then the nearest hit, ties included, is the one
// the plain walk would find.

#include "engine/physics/static_ray_grid.h"

#include "engine/physics/grid_mesh_shape.h"
#include "track_meshes.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace velox::physics_detail {
namespace {

struct Named : btTriangleCallback {
    std::string object;
    std::vector<std::string> met;
    void processTriangle(btVector3*, int part, int index) override {
        met.push_back(object + " " + std::to_string(part) + ":" + std::to_string(index));
    }
};

/// A world of static solids as a track has them: a road and a wall where they were
/// built, a mesh moved away from where it was built, large boxes over everything and a
/// few small boxes (props).
struct Track {
    std::vector<test::Mesh> meshes{test::loopRoad(2.f), test::wall(), test::bumpyGround()};
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> arrays;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::string> names;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};

    void add(std::unique_ptr<btCollisionShape> shape, const btTransform& place, std::string name) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(place);
        world.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
        names.push_back(std::move(name));
    }
    Track() {
        const btTransform asBuilt = btTransform::getIdentity();
        // Boxes that cover most of the track, first and last in the world's order, as high
        // as the road's dips and crests.
        add(std::make_unique<btBoxShape>(btVector3(200, 1, 200)), btTransform(btQuaternion::getIdentity(), btVector3(0, -5, 0)), "ground");
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            arrays.push_back(test::bulletArrays(meshes[m]));
            const btTransform place = m == 2 ? btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(30, 2, -20)) : asBuilt;
            add(std::make_unique<GridMeshShape>(arrays.back().get()), place, meshes[m].name);
        }
        for (int i = 0; i < 6; ++i)
            add(std::make_unique<btBoxShape>(btVector3(0.5f, 0.6f, 0.5f)), btTransform(btQuaternion::getIdentity(), btVector3(140.f - 9 * i, 1, 4.f * i)),
                "prop " + std::to_string(i));
        add(std::make_unique<btBoxShape>(btVector3(200, 1, 200)), btTransform(btQuaternion::getIdentity(), btVector3(0, 6, 0)), "roof");
        world.updateAabbs();
        std::vector<const btCollisionObject*> solids;
        for (const auto& o : objects) solids.push_back(o.get());
        grid.build(solids);
    }
    const std::string& nameOf(const btCollisionObject& o) const {
        const auto at = std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == &o; });
        return names[static_cast<std::size_t>(at - objects.begin())];
    }
    StaticRayGrid grid; ///< of all the objects, in their order
};

TEST(StaticRayGrid, EverySearchMeetsWhatEachSolidsOwnSearchMeetsInTheWorldsOrder) {
    Track track;
    StaticRayGrid& grid = track.grid;

    // Rays' boxes from a wheel's few centimetres to a look-ahead ray's tens of metres, over
    // and beyond the whole track; boxes grazing corners; a box round everything and one far
    // outside it.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> along(0.f, 1.f);
    std::vector<std::pair<btVector3, btVector3>> boxes;
    for (int i = 0; i < 600; ++i) {
        const btVector3 centre(-170 + 340 * along(random), -14 + 30 * along(random), -110 + 220 * along(random));
        const float size = std::pow(10.f, -1.5f + 3.f * along(random));
        const btVector3 half(size * along(random), size * along(random), size * along(random));
        boxes.emplace_back(centre - half, centre + half);
    }
    // Tiny boxes a millimetre off the meshes' corners: inside the trees' rounded-out boxes only.
    for (const test::Mesh& mesh : track.meshes)
        for (std::size_t v = 0; v < mesh.vertices.size(); v += 5)
            for (const float off : {-0.003f, 0.001f}) {
                const btVector3 corner = mesh.vertices[v] + btVector3(off, off, off);
                boxes.emplace_back(corner, corner + btVector3(0.002f, 0.002f, 0.002f));
            }
    boxes.emplace_back(btVector3(-300, -30, -300), btVector3(300, 30, 300));
    boxes.emplace_back(btVector3(500, 50, 500), btVector3(510, 60, 510));

    int triangles = 0, props = 0, groundAndRoad = 0;
    for (const auto& [lo, hi] : boxes) {
        // One object after another: a mesh where it was built by its own search, anything
        // else by its box.
        Named expected, byGrid;
        for (std::size_t n = 0; n < track.objects.size(); ++n) {
            const btCollisionObject& o = *track.objects[n];
            const auto* mesh = dynamic_cast<const GridMeshShape*>(o.getCollisionShape());
            expected.object = track.names[n];
            if (mesh && o.getWorldTransform().getOrigin().isZero()) {
                mesh->processAllTriangles(&expected, lo, hi);
            } else if (TestAabbAgainstAabb2(o.getBroadphaseHandle()->m_aabbMin, o.getBroadphaseHandle()->m_aabbMax, lo, hi)) {
                expected.met.push_back(track.names[n]);
            }
        }
        grid.search(lo, hi, [&](const btCollisionObject& o, const GridMeshShape* mesh, int leaf) {
            byGrid.object = track.nameOf(o);
            if (mesh)
                mesh->reportLeaf(byGrid, leaf);
            else
                byGrid.met.push_back(byGrid.object);
            return true;
        });
        // The grid may hand over a few triangles more (its boxes are rounded out): only
        // what the plain searches meet is compared, in order.
        std::vector<std::string> common;
        for (const std::string& s : byGrid.met)
            if (std::find(expected.met.begin(), expected.met.end(), s) != expected.met.end()) common.push_back(s);
        ASSERT_EQ(common, expected.met) << "box (" << lo.x() << ", " << lo.y() << ", " << lo.z() << ") to (" << hi.x() << ", " << hi.y()
                                        << ", " << hi.z() << ")";
        for (const std::string& s : expected.met) (s.rfind("prop", 0) == 0 ? props : triangles) += 1;
        const auto has = [&](const char* name) {
            return std::any_of(expected.met.begin(), expected.met.end(), [&](const std::string& s) { return s.rfind(name, 0) == 0; });
        };
        groundAndRoad += (has("ground") || has("roof")) && has("loop road") && hi.x() - lo.x() < 1 && hi.z() - lo.z() < 1 ? 1 : 0;
    }
    EXPECT_GT(triangles, 500) << "the boxes must meet the meshes often enough to compare";
    EXPECT_GT(props, 5) << "and the props";
    EXPECT_GT(groundAndRoad, 3) << "and small boxes must meet the road and a large box together";
}

/// Every triangle hit, as Bullet's ray-triangle test has it (hits just past an edge
/// included), for rays at a wheel's few centimetres down onto the road, across shared
/// edges and corners, slanting, and long ones over the whole track.
struct EveryHit : btTriangleRaycastCallback {
    EveryHit(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {}
    std::string object;
    std::vector<std::string> hits;
    btScalar reportHit(const btVector3&, btScalar, int part, int index) override {
        hits.push_back(object + " " + std::to_string(part) + ":" + std::to_string(index));
        return m_hitFraction; // keep looking: every hit, not just the nearest
    }
};

TEST(StaticRayGrid, ARaySearchMeetsEveryTriangleTheRayHits) {
    Track track;
    StaticRayGrid& grid = track.grid;

    std::mt19937 random(5);
    std::uniform_real_distribution<float> along(0.f, 1.f);
    std::vector<std::pair<btVector3, btVector3>> rays;
    const test::Mesh& road = track.meshes[0];
    for (std::size_t t = 0; t + 2 < road.indices.size(); t += 3) {
        const btVector3& a = road.vertices[road.indices[t]];
        const btVector3& b = road.vertices[road.indices[t + 1]];
        const btVector3& c = road.vertices[road.indices[t + 2]];
        // On a corner, on an edge, a hair past an edge, and inside.
        const float u = along(random), v = along(random) * (1 - u);
        for (const btVector3& p : {a, b.lerp(c, 0.5f), a.lerp(b, 0.5f) + (a - c) * 1e-5f, a * (1 - u - v) + b * u + c * v}) {
            rays.emplace_back(p + btVector3(0, 0.5f, 0), p - btVector3(0, 0.3f, 0));
            rays.emplace_back(p + btVector3(0.4f, 2, -0.3f), p - btVector3(0.4f, 2, -0.3f));
        }
    }
    for (int i = 0; i < 300; ++i) {
        const btVector3 from(-170 + 340 * along(random), -10 + 25 * along(random), -110 + 220 * along(random));
        const btVector3 to(-170 + 340 * along(random), -10 + 25 * along(random), -110 + 220 * along(random));
        rays.emplace_back(from, to);
    }

    int hits = 0;
    for (const auto& [from, to] : rays) {
        EveryHit byMesh(from, to), byGrid(from, to);
        for (std::size_t n = 0; n < track.objects.size(); ++n) {
            const auto* mesh = dynamic_cast<const GridMeshShape*>(track.objects[n]->getCollisionShape());
            if (!mesh || !track.objects[n]->getWorldTransform().getOrigin().isZero()) continue;
            btVector3 lo = from, hi = from;
            lo.setMin(to);
            hi.setMax(to);
            byMesh.object = track.names[n];
            mesh->processAllTriangles(&byMesh, lo, hi);
        }
        grid.searchRay(from, to, [&](const btCollisionObject& o, const GridMeshShape* mesh, int leaf) {
            byGrid.object = track.nameOf(o);
            if (mesh) mesh->reportLeaf(byGrid, leaf);
            return true;
        });
        EXPECT_EQ(byGrid.hits, byMesh.hits) << "ray (" << from.x() << ", " << from.y() << ", " << from.z() << ") to (" << to.x() << ", "
                                            << to.y() << ", " << to.z() << ")";
        hits += static_cast<int>(byMesh.hits.size());
    }
    EXPECT_GT(hits, 2000) << "the rays must hit the track often enough to compare";
}

TEST(StaticRayGrid, ASearchStopsWhenTheVisitorSaysSo) {
    Track track;
    StaticRayGrid& grid = track.grid;
    int visits = 0;
    grid.search(btVector3(-300, -30, -300), btVector3(300, 30, 300), [&](const btCollisionObject&, const GridMeshShape*, int) {
        return ++visits < 3;
    });
    EXPECT_EQ(visits, 3);
    StaticRayGrid empty;
    empty.build({});
    empty.search(btVector3(-1, -1, -1), btVector3(1, 1, 1), [&](const btCollisionObject&, const GridMeshShape*, int) { return ++visits > 0; });
    EXPECT_EQ(visits, 3);
}

} // namespace
} // namespace velox::physics_detail
