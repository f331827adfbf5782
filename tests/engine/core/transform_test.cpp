// World placement of objects in a hierarchy. Transforms remember their world matrix and
// rotation between changes, so each case reads the placement first (filling what is
// remembered), then changes something above or at the object and reads it again; the
// placement stamp says whether anything did.

#include "support/test_world.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace velox::test {
namespace {

struct Family {
    explicit Family(TestWorld& w)
        : grandparent(w.create("Grandparent").transform()), parent(w.create("Parent", &grandparent).transform()),
          child(w.create("Child", &parent).transform()), other(w.create("Other").transform()) {
        grandparent.setLocalPosition({10, 0, 0});
        parent.setLocalPosition({0, 0, 2});
        child.setLocalPosition({1, 0, 0});
        other.setLocalPosition({0, 5, 0});
    }
    Transform& grandparent;
    Transform& parent;
    Transform& child;
    Transform& other;
};

bool near(const glm::vec3& a, const glm::vec3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST(Transform, WorldPlacementFollowsEveryChangeAboveOrAtTheObject) {
    struct Case {
        const char* what;
        std::function<void(Family&)> change;
        glm::vec3 position;     // the child's world position afterwards
        glm::vec3 forward;      // the child's world forward afterwards
    } cases[] = {
        {"nothing", [](Family&) {}, {11, 0, 2}, {0, 0, 1}},
        {"another object moved", [](Family& f) { f.other.setLocalPosition({7, 7, 7}); }, {11, 0, 2}, {0, 0, 1}},
        {"grandparent moved", [](Family& f) { f.grandparent.setLocalPosition({0, 1, 0}); }, {1, 1, 2}, {0, 0, 1}},
        // A quarter turn of yaw takes +z to +x and +x to -z.
        {"parent turned", [](Family& f) { f.parent.setLocalEulerAngles({0, 90, 0}); }, {10, 0, 1}, {1, 0, 0}},
        {"grandparent scaled", [](Family& f) { f.grandparent.setLocalScale({2, 2, 2}); }, {12, 0, 4}, {0, 0, 1}},
        // Stretched 3 times along its own z, then turned: the child 1 m along that z ends
        // 3 m along world +x.
        {"parent stretched unevenly and turned",
         [](Family& f) {
             f.parent.setLocalScale({2, 1, 3});
             f.parent.setLocalEulerAngles({0, 90, 0});
             f.child.setLocalPosition({0, 0, 1});
         },
         {13, 0, 2},
         {1, 0, 0}},
        {"child moved", [](Family& f) { f.child.setLocalPosition({0, 3, 0}); }, {10, 3, 2}, {0, 0, 1}},
        {"child given a world position", [](Family& f) { f.child.setPosition({0, 0, 0}); }, {0, 0, 0}, {0, 0, 1}},
        {"moved under another parent, local kept", [](Family& f) { f.child.setParent(&f.other, false); }, {1, 5, 0}, {0, 0, 1}},
        {"moved to the root, world kept, old parent moved",
         [](Family& f) {
             f.child.setParent(nullptr, true);
             f.parent.setLocalPosition({0, 0, 50});
         },
         {11, 0, 2},
         {0, 0, 1}},
    };
    for (const Case& c : cases) {
        TestWorld w;
        Family f(w);
        // Read first, so that a placement remembered from before the change would show.
        (void)f.child.position();
        (void)f.child.rotation();
        (void)f.child.localToWorldMatrix();
        const std::uint32_t stamp = f.child.placementStamp();
        c.change(f);
        EXPECT_TRUE(near(f.child.position(), c.position)) << c.what << ": at (" << f.child.position().x << ", "
                                                           << f.child.position().y << ", " << f.child.position().z << ")";
        EXPECT_TRUE(near(f.child.forward(), c.forward)) << c.what;
        EXPECT_TRUE(near(f.child.transformPoint({0, 0, 0}), c.position)) << c.what << ": the matrix disagrees";
        // The stamp tells whether anything at or above the child changed.
        const bool unchanged = std::string(c.what) == "nothing" || std::string(c.what) == "another object moved";
        EXPECT_EQ(f.child.placementStamp() == stamp, unchanged) << c.what << ": the placement stamp";
    }
}

} // namespace
} // namespace velox::test
