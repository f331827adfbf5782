#include "engine/render/camera.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

namespace velox {
namespace {

/// Where a world point lands in normalised device coordinates (x right, y up, −1..1).
glm::vec3 project(const Camera& cam, const glm::vec3& p, float aspect = 16.f / 9.f) {
    const glm::vec4 clip = cam.projectionMatrix(aspect) * cam.viewMatrix() * glm::vec4(p, 1);
    return glm::vec3(clip) / clip.w;
}

TEST(CameraView, LooksAlongPlusZWithPlusXOnTheRightAndYUp) {
    test::TestWorld world;
    auto& cam = world.create("Cam").addComponent<Camera>();
    const glm::vec3 ahead = project(cam, {0, 0, 10});
    EXPECT_NEAR(ahead.x, 0, 1e-5);
    EXPECT_NEAR(ahead.y, 0, 1e-5);
    EXPECT_GT(ahead.z, -1);
    EXPECT_LT(ahead.z, 1);
    EXPECT_GT(project(cam, {2, 0, 10}).x, 0.05);
    EXPECT_GT(project(cam, {0, 2, 10}).y, 0.05);
    EXPECT_GT(project(cam, {0, 0, -10}).z, 1); // behind: outside the view
}

TEST(CameraView, FollowsItsObjectsPlacement) {
    test::TestWorld world;
    Object& o = world.create("Cam");
    auto& cam = o.addComponent<Camera>();
    o.transform().setPosition({5, 1, 0});
    o.transform().setEulerAngles({0, 90, 0}); // now looking along +x
    const glm::vec3 ahead = project(cam, {15, 1, 0});
    EXPECT_NEAR(ahead.x, 0, 1e-4);
    EXPECT_NEAR(ahead.y, 0, 1e-4);
    // With the camera looking along +x, its right is −z.
    EXPECT_GT(project(cam, {15, 1, -2}).x, 0.05);
}

TEST(CameraView, FieldOfViewSetsTheVisibleAngle) {
    test::TestWorld world;
    auto& cam = world.create("Cam").addComponent<Camera>();
    cam.setFieldOfView(90);
    // At 45° up, a point sits on the top edge of a 90° view.
    EXPECT_NEAR(project(cam, {0, 10, 10}).y, 1, 1e-4);
    cam.setFieldOfView(500);
    EXPECT_EQ(cam.fieldOfView(), 179);
}

TEST(CameraView, DrawDistanceCutsTheFarPlane) {
    test::TestWorld world;
    auto& cam = world.create("Cam").addComponent<Camera>();
    const glm::vec4 clip = cam.projectionMatrix(1, 100) * cam.viewMatrix() * glm::vec4(0, 0, 150, 1);
    EXPECT_GT(clip.z / clip.w, 1); // beyond 100 m: not drawn
    const glm::vec4 near = cam.projectionMatrix(1, 100) * cam.viewMatrix() * glm::vec4(0, 0, 90, 1);
    EXPECT_LT(near.z / near.w, 1);
}

TEST(CameraRect, SplitScreenHalvesCoverTheWindowWithoutOverlap) {
    test::TestWorld world;
    auto& left = world.create("P1").addComponent<Camera>();
    auto& right = world.create("P2").addComponent<Camera>();
    left.setRect({0, 0, 0.5f, 1});
    right.setRect({0.5f, 0, 0.5f, 1});
    for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(1281, 721), glm::ivec2(3, 2)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const glm::ivec4 l = left.pixelRect(screen), r = right.pixelRect(screen);
        EXPECT_EQ(l.x, 0);
        EXPECT_EQ(l.x + l.z, r.x);        // they meet
        EXPECT_EQ(r.x + r.z, screen.x);   // and reach the right edge
        EXPECT_EQ(l.w, screen.y);
        EXPECT_EQ(r.w, screen.y);
    }
    EXPECT_FLOAT_EQ(left.aspect({1280, 720}), 640.f / 720.f);
}

TEST(CameraRect, RectanglesAreKeptInsideTheWindow) {
    test::TestWorld world;
    auto& cam = world.create("Cam").addComponent<Camera>();
    cam.setRect({0.8f, -0.5f, 0.5f, 2});
    const glm::vec4 r = cam.rect();
    EXPECT_FLOAT_EQ(r.x, 0.8f);
    EXPECT_FLOAT_EQ(r.y, 0);
    EXPECT_NEAR(r.z, 0.2f, 1e-6f); // up to the right edge
    EXPECT_FLOAT_EQ(r.w, 1);
    cam.setRect({0.2f, 0.3f, 0, 0});
    const glm::ivec4 px = cam.pixelRect({100, 100});
    EXPECT_GE(px.z, 1); // never an empty viewport
    EXPECT_GE(px.w, 1);
}

} // namespace
} // namespace velox
