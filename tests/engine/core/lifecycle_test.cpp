/*
 * Pins down the order in which a behaviour gets its calls, and what happens to objects and
 * references when they are cloned, deactivated, destroyed or left behind by a scene change.
 * Recording behaviours append entries such as "A:create" to a shared journal, and the tests
 * compare that journal or the positions in it. Creation and enabling run inside the call that
 * brings an object to life, while start, physics and frame calls need a world step. The journal is
 * declared before the world in these tests because teardown still writes to it. Cloning and
 * destruction are also checked through a component that holds references.
 */
#include "support/test_world.h"

#include <gtest/gtest.h>

#include "engine/data/describe.h"
#include "engine/data/type_registry.h"

#include <algorithm>

namespace velox::test {
namespace {

using Journal = std::vector<std::string>;

// Attaches the journal after the component has been added, so on an object that is already active
// the creation calls are past and go unrecorded.
RecordingBehaviour& record(Object& o, Journal& j) {
    auto& b = o.addComponent<RecordingBehaviour>();
    b.journal = &j;
    return b;
}

// Position of the first matching entry, or -1 when there is none. As -1 lies below the real
// positions, a "less than" check means something only if the entry exists.
int indexOf(const Journal& j, const std::string& entry) {
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<int>(it - j.begin());
}

/// Builds a dormant scene with three recorders, then runs it: every creation step comes
/// before any first-frame step, and first frames before any per-frame call.
TEST(Lifecycle, CreationOfAWholeSceneBeforeAnyFirstFrame) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    auto scene = std::make_unique<Scene>(w.engine, "Dormant");
    for (const char* name : {"A", "B", "C"}) {
        Object& o = scene->createObject(name);
        auto& b = o.addComponent<RecordingBehaviour>();
        // Set while the scene is still dormant, so that the creation calls made on activation are
        // recorded.
        b.journal = &j;
    }
    EXPECT_TRUE(j.empty()) << "a dormant scene calls nothing";
    w.engine.scenes().setActive(std::move(scene));
    w.stepFrames(1);
    // Three objects with at least a create, a start and a frame entry each make nine.
    ASSERT_GE(j.size(), 9u);
    // Comparing the last entry of one phase with the first of the next shows that the phases don't
    // interleave between objects.
    const int lastCreate = std::max({indexOf(j, "A:create"), indexOf(j, "B:create"), indexOf(j, "C:create")});
    const int firstStart = std::min({indexOf(j, "A:start"), indexOf(j, "B:start"), indexOf(j, "C:start")});
    const int lastStart = std::max({indexOf(j, "A:start"), indexOf(j, "B:start"), indexOf(j, "C:start")});
    const int firstFrame = std::min({indexOf(j, "A:frame"), indexOf(j, "B:frame"), indexOf(j, "C:frame")});
    EXPECT_LT(lastCreate, firstStart);
    EXPECT_LT(lastStart, firstFrame);
    EXPECT_LT(indexOf(j, "A:physics"), indexOf(j, "A:frame")) << "physics steps come before the frame calls";
}

/// A behaviour that copies a template during its frame step.
class Spawner : public Behaviour {
    VELOX_COMPONENT(Spawner)
public:
    // Both pointers are borrowed and must be set before the first frame step uses them.
    const Object* original = nullptr;
    Journal* journal = nullptr;
    Object* spawned = nullptr;
    void onFrame() override {
        // The result doubles as a once-only guard; without it another copy would be made on each
        // frame.
        if (spawned) return;
        journal->push_back("spawn-begin");
        spawned = &scene()->instantiate(*original);
        journal->push_back("spawn-end");
    }
};
// The macro in the class declares this function, so it needs a body even with no fields to list.
void Spawner::describe(Describe&) {}

TEST(Lifecycle, InstantiatedDuringAFrameCreatesAtOnceAndStartsNextFrame) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    // The template lives in a scene that is never made active, so it gets no lifecycle calls of
    // its own.
    auto holder = std::make_unique<Scene>(w.engine, "Templates");
    Object& tmpl = holder->createObject("Thing");
    // A label replaces the object's name in the journal, which gives "copy:start" instead of
    // "Thing(Clone):start".
    tmpl.addComponent<RecordingBehaviour>().label = "copy";
    auto& spawner = w.create("Spawner").addComponent<Spawner>();
    spawner.original = &tmpl;
    spawner.journal = &j;
    w.stepFrames(1);
    ASSERT_NE(spawner.spawned, nullptr);
    // The template had no journal, so the copy began without one. From here on its calls are
    // recorded.
    spawner.spawned->getComponent<RecordingBehaviour>()->journal = &j;
    EXPECT_EQ(spawner.spawned->name(), "Thing(Clone)");
    EXPECT_EQ(spawner.spawned->getComponent<RecordingBehaviour>()->label, "copy") << "fields are copied";
    // The journal was attached after creation; creation ran inside instantiate.
    EXPECT_TRUE(spawner.spawned->getComponent<RecordingBehaviour>()->hasCreated());
    EXPECT_FALSE(spawner.spawned->getComponent<RecordingBehaviour>()->hasStarted());
    w.stepFrames(1);
    // Nothing from the copy shows for the frame that spawned it; start, physics and frame all come
    // with the second step.
    EXPECT_EQ(j, (Journal{"spawn-begin", "spawn-end", "copy:start", "copy:physics", "copy:frame"}));
}

TEST(Lifecycle, CreationInsideInstantiateCall) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    auto holder = std::make_unique<Scene>(w.engine, "Templates");
    Object& tmpl = holder->createObject("Car");
    auto& rb = tmpl.addComponent<RecordingBehaviour>();
    // The journal pointer is copied along with the component, which is why the clone's creation
    // shows up without being attached by hand.
    rb.journal = &j;
    j.push_back("before");
    w.scene().instantiate(tmpl);
    j.push_back("after");
    // Create and enable fall between the two markers, so both are finished when instantiate
    // returns. Start is absent because no frame has run.
    EXPECT_EQ(j, (Journal{"before", "Car(Clone):create", "Car(Clone):enable", "after"}));
}

TEST(Lifecycle, DestroyedObjectGetsNoFurtherCalls) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    Object& o = w.create("Doomed");
    record(o, j);
    w.stepFrames(1);
    w.scene().destroy(o);
    EXPECT_NE(w.scene().find("Doomed"), nullptr) << "destroy waits for the end of the frame";
    // Drops the entries from before the request, so that what follows covers just the frames after
    // it.
    j.clear();
    w.stepFrames(3);
    EXPECT_EQ(w.scene().find("Doomed"), nullptr);
    // Even the frame at whose end the object goes makes no frame or physics call on it.
    EXPECT_EQ(indexOf(j, "Doomed:frame"), -1);
    EXPECT_EQ(indexOf(j, "Doomed:physics"), -1);
}

TEST(Lifecycle, DisabledBehaviourGetsCreationButNoFrames) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    auto holder = std::make_unique<Scene>(w.engine, "Dormant");
    Object& o = holder->createObject("Off");
    auto& b = o.addComponent<RecordingBehaviour>();
    b.journal = &j;
    // Disabled before the scene becomes active, so the enable call is held back from the start.
    b.setEnabled(false);
    w.engine.scenes().setActive(std::move(holder));
    w.stepFrames(2);
    // Creation depends on the object being active, not on the behaviour being enabled.
    EXPECT_EQ(j, (Journal{"Off:create"}));
    b.setEnabled(true);
    w.stepFrames(1);
    // Enabling later catches up on what was held back, in the usual order, and does not repeat the
    // creation.
    EXPECT_EQ(j, (Journal{"Off:create", "Off:enable", "Off:start", "Off:physics", "Off:frame"}));
}

/// With nobody watching, a behaviour that only shows gets its creation and first-frame
/// steps but no frames; the others run as ever. Watched again, it runs again.
TEST(Lifecycle, WhatOnlyShowsWaitsWhileNobodyWatches) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    w.engine.setPresenting(false);
    record(w.create("Camera"), j).showsOnly = true;
    record(w.create("Driver"), j);
    // Two frames, so that the count of one below also shows that start is not repeated while
    // frames are withheld.
    w.stepFrames(2);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Camera:start"), 1);
    EXPECT_EQ(indexOf(j, "Camera:frame"), -1);
    EXPECT_EQ(indexOf(j, "Camera:physics"), -1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "Driver:frame"), 2);
    EXPECT_GE(std::count(j.begin(), j.end(), "Driver:physics"), 1);
    w.engine.setPresenting(true);
    // The counts so far belong to the unwatched time; clearing them ties the next checks to the
    // watched frame.
    j.clear();
    w.stepFrames(1);
    EXPECT_NE(indexOf(j, "Camera:frame"), -1);
    EXPECT_NE(indexOf(j, "Camera:physics"), -1);
}

TEST(Lifecycle, InactiveObjectWaitsForActivationToBeCreated) {
    Journal j; // outlives the world, which still reports to it while tearing down
    TestWorld w;
    Object& parent = w.create("Parent");
    parent.setActive(false);
    // The child itself is active, but an inactive parent makes it inactive in the hierarchy, and
    // that holds back its creation.
    Object& child = w.create("Child", &parent.transform());
    record(child, j);
    w.stepFrames(1);
    EXPECT_TRUE(j.empty());
    EXPECT_EQ(w.scene().find("Child"), nullptr) << "find sees active objects only";
    parent.setActive(true);
    // No step lies between activation and this check: create and enable run inside setActive.
    EXPECT_EQ(j, (Journal{"Child:create", "Child:enable"}));
    EXPECT_EQ(w.scene().find("Child"), &child);
    // A slash in the name searches by path through the hierarchy.
    EXPECT_EQ(w.scene().find("Parent/Child"), &child);
}

TEST(Lifecycle, FindAllByTagSkipsInactive) {
    TestWorld w;
    for (int i = 0; i < 3; ++i) w.create("Car" + std::to_string(i)).setTag("Car");
    w.scene().find("Car1")->setActive(false);
    auto cars = w.scene().findAll("Car");
    ASSERT_EQ(cars.size(), 2u);
    // The remaining two come back in the order they were created, with the gap closed.
    EXPECT_EQ(cars[0]->name(), "Car0");
    EXPECT_EQ(cars[1]->name(), "Car2");
}

TEST(Lifecycle, KeptAcrossLoadsSurvivesSceneReplacement) {
    TestWorld w;
    Object& keep = w.create("Adverts");
    w.create("Gone");
    w.engine.keepAcrossLoads(keep);
    w.engine.scenes().setActive(std::make_unique<Scene>(w.engine, "Next"));
    // Comparing addresses shows that the very same object survived, not a copy of it.
    EXPECT_EQ(w.engine.find("Adverts"), &keep);
    EXPECT_EQ(w.engine.find("Gone"), nullptr);
}

/// Holds references to objects and components, some inside its own hierarchy.
class Holder : public Behaviour {
    VELOX_COMPONENT(Holder)
public:
    Object* inside = nullptr;
    Object* outside = nullptr;
    RecordingBehaviour* recorder = nullptr;
    std::vector<Object*> list;
    float speed = 0;
};
void Holder::describe(Describe& d) {
    // Names the fields to the engine. The tests below expect these to be copied and remapped on
    // cloning, and cleared when their target is destroyed.
    d.field("inside", &Holder::inside).field("outside", &Holder::outside).field("recorder", &Holder::recorder);
    d.field("list", &Holder::list).field("speed", &Holder::speed);
}

TEST(Lifecycle, CloneRemapsReferencesInsideTheCopy) {
    TestWorld w;
    // Holder exists in this file alone, so its type is registered by hand before one is added.
    w.engine.types().addComponent<Holder>();
    Object& world = w.create("World");
    Object& root = w.create("Car");
    Object& wheel = w.create("Wheel", &root.transform());
    wheel.transform().setLocalPosition({1, 0, 2});
    auto& rec = wheel.addComponent<RecordingBehaviour>();
    auto& h = root.addComponent<Holder>();
    h.inside = &wheel;
    h.outside = &world;
    h.recorder = &rec;
    h.list = {&wheel, &world};
    h.speed = 3.5f;
    // The four numbers of the quaternion start with w, so this is no rotation. The wheel's offset
    // (1, 0, 2) then puts the copied wheel at (11, 0, 2).
    Object& copy = w.scene().instantiate(root, glm::vec3(10, 0, 0), glm::quat(1, 0, 0, 0));
    auto* ch = copy.getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    Object* copiedWheel = copy.findChild("Wheel");
    ASSERT_NE(copiedWheel, nullptr);
    EXPECT_EQ(ch->inside, copiedWheel);
    EXPECT_EQ(ch->outside, &world) << "references outside the copied hierarchy stay";
    EXPECT_EQ(ch->recorder, copiedWheel->getComponent<RecordingBehaviour>());
    // List entries are remapped one by one: the wheel becomes the copied wheel, the outside object
    // stays, and the order holds.
    EXPECT_EQ(ch->list, (std::vector<Object*>{copiedWheel, &world}));
    EXPECT_FLOAT_EQ(ch->speed, 3.5f);
    EXPECT_NEAR(copiedWheel->transform().position().x, 11.f, 1e-5);
    EXPECT_NEAR(copiedWheel->transform().position().z, 2.f, 1e-5);
}

TEST(Lifecycle, ReferencesToADestroyedObjectReadAsNullAfterTheFrame) {
    TestWorld w;
    w.engine.types().addComponent<Holder>();
    Object& car = w.create("Car");
    auto& carRecorder = car.addComponent<RecordingBehaviour>();
    Object& wheel = w.create("Wheel", &car.transform());
    Object& world = w.create("World");
    auto& h = w.create("Manager").addComponent<Holder>();
    h.inside = &wheel;
    h.outside = &world;
    h.recorder = &carRecorder;
    h.list = {&car, &world, &wheel};
    Object& kept = w.create("Adverts");
    auto& keptHolder = kept.addComponent<Holder>();
    w.engine.keepAcrossLoads(kept);
    keptHolder.outside = &world;
    // Takes the wheel along as a child of the car, so references to either have to be cleared.
    w.scene().destroy(car);
    w.stepFrames(1);
    EXPECT_EQ(h.inside, nullptr) << "a child of the destroyed object";
    EXPECT_EQ(h.recorder, nullptr) << "a component of the destroyed object";
    EXPECT_EQ(h.outside, &world);
    // Dead entries turn null in place, so the list keeps its length and the positions of the
    // others.
    EXPECT_EQ(h.list, (std::vector<Object*>{nullptr, &world, nullptr}));
    // A scene load takes the old scene's objects away from what was kept.
    w.engine.scenes().setActive(std::make_unique<Scene>(w.engine, "Next"));
    // The target went with the old scene while its holder lived on. The reference is cleared by
    // the scene change itself, without a step.
    EXPECT_EQ(keptHolder.outside, nullptr);
}

} // namespace
} // namespace velox::test
