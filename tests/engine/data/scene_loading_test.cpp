/*
 * Writes JSON scenes, templates and assets into a temporary content folder, loads them through the
 * scene manager, and checks the resulting objects or the error text. A direct load returns an
 * empty string on success and the problem otherwise, while a background load returns an operation
 * that moves on as frames are stepped. The fixture registers the test types and sets the content
 * root before each test body, so a test only has to write its files before the load that reads
 * them. One table of bad scenes runs through a single test body, which also checks that the
 * running scene is left alone.
 */
#include "data_fixture.h"

#include "engine/core/scene_manager.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace velox::test {
namespace {

using SceneLoading = ContentFixture;

// The reference "Body/Wheel" is relative to the template's own root, so each instance has to
// resolve it inside itself. The count of 4 is what the override test later expects to find
// inherited.
const char* kCarTemplate = R"({
  "name": "Car", "tag": "Car",
  "components": [ { "type": "TestEverything", "count": 4, "target": {"ref": "Body/Wheel"} } ],
  "children": [ { "name": "Body", "children": [ { "name": "Wheel", "position": [1, 0, 0] } ] } ]
})";

// Manager comes first in the scene yet refers to Track and Track/Start, which come later. A loader
// that resolved references as it met them would find nothing there, so this scene also proves that
// references are resolved once the objects exist.
TEST_F(SceneLoading, EveryKindOfFieldReadsFromTheFile) {
    write("templates/car.json", kCarTemplate);
    write("assets/garage.json", R"({ "type": "TestGarage", "title": "Cars", "cars": [ {"template": "templates/car.json"} ] })");
    write("scenes/s.json", R"({ "objects": [
      { "name": "Manager", "components": [ {
          "type": "TestEverything", "flag": true, "count": 7, "speed": 2.5, "text": "hi",
          "offset": [1, 2, 3], "colour": "#FF000080", "turn": [0, 90, 0],
          "curve": [[0, 0], [1, 10]], "target": {"ref": "Track/Start"}, "peer": {"ref": "Track"},
          "garage": "assets/garage.json",
          "onClick": [ {"call": "TestEverything.Choose", "target": "Track", "arg": "Arcade"},
                       {"call": "TestEverything.Point", "target": "Track", "arg": {"ref": "Manager"}} ],
          "waypoints": [ {"label": "a", "where": [0, 0, 5]} ], "numbers": [3, 1, 2] } ] },
      { "name": "Track", "components": [ { "type": "TestEverything" } ],
        "children": [ { "name": "Start", "tag": "Checkpoint", "rotation": [0, 180, 0] } ] },
      { "template": "templates/car.json", "name": "P1", "position": [0, 0, 10] }
    ] })");
    // Stops the test on any error text, because the lookups below dereference their results
    // without checking for null.
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/s.json", "S"), "");
    Scene& s = world.scene();
    auto* m = s.find("Manager")->getComponent<TestEverything>();
    Object* track = s.find("Track");
    EXPECT_TRUE(m->flag);
    EXPECT_EQ(m->count, 7);
    EXPECT_FLOAT_EQ(m->speed, 2.5f);
    EXPECT_EQ(m->text, "hi");
    EXPECT_EQ(m->offset, glm::vec3(1, 2, 3));
    // The last two hex digits are alpha: 80 is 128, so 128 / 255, about 0.502.
    EXPECT_NEAR(m->colour.a, 128 / 255.f, 1e-6);
    // The file gives three angles in degrees while the field is a quaternion. Rotating +z by 90
    // degrees about y gives x = 1.
    EXPECT_NEAR((m->turn * glm::vec3(0, 0, 1)).x, 1.f, 1e-5) << "a quarter yaw turns forward to +x";
    // Halfway between the keys (0, 0) and (1, 10) the value is 5.
    EXPECT_NEAR(m->curve.evaluate(0.5f), 5.f, 1e-4);
    EXPECT_EQ(m->target, s.find("Track/Start"));
    EXPECT_EQ(m->peer, track->getComponent<TestEverything>());
    ASSERT_TRUE(m->garage);
    EXPECT_EQ(m->garage->title, "Cars");
    ASSERT_EQ(m->garage->cars.size(), 1u);
    // The asset's list holds the template object itself, under the name from its file. It is a
    // source for copies, separate from P1 in the scene.
    EXPECT_EQ(m->garage->cars[0]->name(), "Car");
    EXPECT_EQ(m->waypoints.size(), 1u);
    EXPECT_EQ(m->waypoints[0].where.z, 5.f);
    EXPECT_EQ(m->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_EQ(m->onClick.size(), 2u);
    // Invoking has to come before the checks on Track. Both bindings sit on Manager but name Track
    // as target, so Choose writes Track's lastCall and Point stores Manager in Track's target
    // field.
    for (const Binding& b : m->onClick) EXPECT_TRUE(b.invoke());
    auto* t = track->getComponent<TestEverything>();
    EXPECT_EQ(t->lastCall, "Choose Arcade");
    EXPECT_EQ(t->target, s.find("Manager"));

    // The template instance: placed, renamed, its inner reference pointing into itself.
    Object* p1 = s.find("P1");
    // Stops here on a missing instance, since the next lines dereference it.
    ASSERT_NE(p1, nullptr);
    EXPECT_EQ(p1->tag(), "Car");
    EXPECT_EQ(p1->getComponent<TestEverything>()->target, p1->findChild("Body/Wheel"));
    // The position read back is in world space: the wheel's local (1, 0, 0), a Body with no
    // offset, and P1 at (0, 0, 10) add up to (1, 0, 10).
    EXPECT_EQ(p1->findChild("Body/Wheel")->transform().position(), glm::vec3(1, 0, 10));
    // Instantiating the template from the asset gives another independent car.
    Object& copy = s.instantiate(*m->garage->cars[0]);
    // A copy made at run time gets "(Clone)" after the template's name, unlike P1, whose name the
    // scene file sets.
    EXPECT_EQ(copy.name(), "Car(Clone)");
    // The copied reference must be moved over to the copy's own wheel. If it still pointed into
    // the template, every car would share one target.
    EXPECT_EQ(copy.getComponent<TestEverything>()->target, copy.findChild("Body/Wheel"));
    // No frame has been stepped since the call, so the component's creation has to happen inside
    // instantiate.
    EXPECT_TRUE(copy.getComponent<TestEverything>()->hasCreated());
}

// A component entry next to "template" is merged by type into the one the template already has.
// Here speed becomes 30 and count stays 4.
TEST_F(SceneLoading, TemplateInstanceOverridesComponentFields) {
    write("templates/car.json", kCarTemplate);
    write("scenes/s.json", R"({ "objects": [
      { "template": "templates/car.json", "name": "Fast", "components": [ { "type": "TestEverything", "speed": 30 } ] } ] })");
    ASSERT_EQ(world.engine.scenes().loadFileNow("scenes/s.json"), "");
    auto* c = world.scene().find("Fast")->getComponent<TestEverything>();
    EXPECT_FLOAT_EQ(c->speed, 30.f);
    EXPECT_EQ(c->count, 4) << "fields not overridden keep the template's value";
    std::vector<TestEverything*> all;
    world.scene().find("Fast")->getComponents(all);
    // A single component shows that the override changed the existing one. Adding a second would
    // leave getComponent with two candidates and the template's values apart from the new ones.
    EXPECT_EQ(all.size(), 1u);
}

// One row of the error table: a scene that must be refused, and the pieces of text its error must
// contain. Matching pieces instead of the whole message leaves the wording between them free to
// change.
struct BadFile {
    // Also serves as the test's name suffix, so it must be unique in the table and use only
    // letters and digits, as GoogleTest requires.
    const char* name;
    // An owning string, because one row builds its scene at run time by joining 399 zeros into the
    // text.
    std::string scene;
    std::vector<const char*> fragments;
    // GoogleTest prints a parameter through this operator when a test fails. Without it the output
    // would be a dump of the struct's bytes.
    friend std::ostream& operator<<(std::ostream& os, const BadFile& b) { return os << b.name; }
};

// Adds only the parameter interface, because ContentFixture already derives from Test.
// TestWithParam would bring in Test a second time and make the base ambiguous.
class SceneLoadingErrors : public ContentFixture, public ::testing::WithParamInterface<BadFile> {};

// Runs once for each row, with a new folder and world each time. The helper files are written for
// every row, though a given scene refers to at most one of them, so a row needs nothing but its
// own scene text.
TEST_P(SceneLoadingErrors, RefusedWithFilePathAndProblemAndNothingLoaded) {
    write("templates/car.json", kCarTemplate);
    write("templates/loop.json", R"({ "name": "Loop", "children": [ { "template": "templates/loop.json" } ] })");
    write("assets/bad.json", R"({ "type": "TestGarage", "title": 3 })");
    write("assets/huge_clip.json", R"({ "type": "AudioClip", "length": 1e12 })");
    write("assets/negative_tone.json", R"({ "type": "AudioClip", "tones": [ { "frequency": -440 } ] })");
    write("scenes/bad.json", GetParam().scene);
    // Made before the load, so that finding it afterwards proves that a refused file did not clear
    // the running scene.
    world.create("Survivor");
    const std::string error = world.engine.scenes().loadFileNow("scenes/bad.json", "Bad");
    ASSERT_FALSE(error.empty());
    for (const char* f : GetParam().fragments) EXPECT_NE(error.find(f), std::string::npos) << "missing '" << f << "' in: " << error;
    EXPECT_NE(world.engine.find("Survivor"), nullptr) << "the running scene stays";
    // The load asked for the name "Bad". Still seeing "Test" means the current scene was neither
    // replaced nor renamed.
    EXPECT_EQ(world.scene().name(), "Test");
    // The text returned to the caller must also reach the log.
    EXPECT_TRUE(world.logged(error));
}

// Paths in the errors count from zero, so /objects/1/components/0/peer is the first component of
// the second object. Several numbers are chosen because plain truncation to 32 bits would make
// them look valid: 4294967304 is 2^32 + 8 and would become layer 8, 4294967296 would become 0, and
// 18446744073709551615 would become -1. 2147483648 is one past the largest int. 1e39 fits a double
// but not a float, whose limit is about 3.4e38, while a 1 followed by 399 zeros is too large even
// for a double, so the parser itself refuses it.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneLoadingErrors,
    ::testing::Values(
        BadFile{"Syntax", R"({ "objects": [ { "name": "A", } ] })", {"scenes/bad.json", "not valid JSON", "line"}},
        BadFile{"UnknownComponent", R"({ "objects": [ { "name": "A", "components": [ { "type": "Warp" } ] } ] })",
                {"scenes/bad.json", "/objects/0/components/0/type", "unknown component type 'Warp'"}},
        BadFile{"UnknownField", R"({ "objects": [ { "components": [ { "type": "TestEverything", "sped": 1 } ] } ] })",
                {"/objects/0/components/0/sped", "unknown field"}},
        BadFile{"WrongType", R"({ "objects": [ { "components": [ { "type": "TestEverything", "count": "three" } ] } ] })",
                {"/objects/0/components/0/count", "expected an integer, got a string"}},
        BadFile{"WrongVector", R"({ "objects": [ { "position": [1, 2] } ] })", {"/objects/0/position", "3 numbers"}},
        BadFile{"DanglingRef", R"({ "objects": [ { "components": [ { "type": "TestEverything", "target": {"ref": "Nowhere/X"} } ] } ] })",
                {"/objects/0/components/0/target", "no object at 'Nowhere/X'"}},
        BadFile{"RefWithoutComponent", R"({ "objects": [ { "name": "A" }, { "components": [ { "type": "TestEverything", "peer": {"ref": "A"} } ] } ] })",
                {"/objects/1/components/0/peer", "'A' has no TestEverything"}},
        BadFile{"NoSuchOperation", R"({ "objects": [ { "name": "A", "components": [ { "type": "TestEverything", "onClick": [ {"call": "TestEverything.Fly", "target": "A"} ] } ] } ] })",
                {"/objects/0/components/0/onClick/0/call", "no bindable operation 'Fly'"}},
        BadFile{"WrongArgument", R"({ "objects": [ { "name": "A", "components": [ { "type": "TestEverything", "onClick": [ {"call": "TestEverything.SetCount", "target": "A", "arg": "x"} ] } ] } ] })",
                {"/onClick/0/arg", "takes an integer"}},
        BadFile{"BindingTargetWithoutComponent", R"({ "objects": [ { "name": "A", "components": [ { "type": "TestEverything", "onClick": [ {"call": "TestEverything.Toggle", "target": "B"} ] } ] }, { "name": "B" } ] })",
                {"/onClick/0/target", "'B' has no TestEverything"}},
        BadFile{"MissingTemplate", R"({ "objects": [ { "template": "templates/none.json" } ] })", {"/objects/0/template", "templates/none.json", "cannot be read"}},
        BadFile{"TemplateCycle", R"({ "objects": [ { "template": "templates/loop.json" } ] })", {"includes itself"}},
        BadFile{"BadAsset", R"({ "objects": [ { "components": [ { "type": "TestEverything", "garage": "assets/bad.json" } ] } ] })",
                {"/objects/0/components/0/garage", "assets/bad.json", "/title", "expected a string"}},
        BadFile{"UnknownObjectKey", R"({ "objects": [ { "nmae": "A" } ] })", {"/objects/0/nmae", "unknown key"}},
        BadFile{"LateErrorAfterManyGoodObjects", R"({ "objects": [ { "name": "A" }, { "name": "B" }, { "name": "C", "layer": 40 } ] })",
                {"/objects/2/layer", "layer 0 to 31"}},
        // Numbers that do not fit are errors, never silently changed.
        BadFile{"NumberOverflowsADouble", R"({ "objects": [ { "components": [ { "type": "TestEverything", "speed": 1e99999 } ] } ] })",
                {"scenes/bad.json", "not valid JSON", "number overflow"}},
        BadFile{"FourHundredDigits", R"({ "objects": [ { "components": [ { "type": "TestEverything", "count": 1)" + std::string(399, '0') + R"( } ] } ] })",
                {"scenes/bad.json", "not valid JSON", "number overflow"}},
        BadFile{"BeyondFloat", R"({ "objects": [ { "components": [ { "type": "TestEverything", "speed": 1e39 } ] } ] })",
                {"/objects/0/components/0/speed", "number out of float range"}},
        BadFile{"BeyondFloatInAVector", R"({ "objects": [ { "position": [0, -1e39, 0] } ] })", {"/objects/0/position/1", "number out of float range"}},
        BadFile{"UnsignedMaxInt", R"({ "objects": [ { "components": [ { "type": "TestEverything", "count": 18446744073709551615 } ] } ] })",
                {"/objects/0/components/0/count", "integer out of range"}},
        BadFile{"JustPastInt", R"({ "objects": [ { "components": [ { "type": "TestEverything", "numbers": [1, 2147483648] } ] } ] })",
                {"/objects/0/components/0/numbers/1", "integer out of range"}},
        BadFile{"LayerPastThirtyTwoBits", R"({ "objects": [ { "layer": 4294967304 } ] })", {"/objects/0/layer", "layer 0 to 31"}},
        BadFile{"NegativeLayer", R"({ "objects": [ { "layer": -1 } ] })", {"/objects/0/layer", "layer 0 to 31"}},
        BadFile{"ArgumentPastInt", R"({ "objects": [ { "name": "A", "components": [ { "type": "TestEverything", "onClick": [ {"call": "TestEverything.SetCount", "target": "A", "arg": 4294967296} ] } ] } ] })",
                {"/onClick/0/arg", "integer out of range"}},
        // Each field's valid values, declared where its class describes it.
        BadFile{"BelowItsRange", R"({ "objects": [ { "components": [ { "type": "TestEverything", "speed": -1 } ] } ] })",
                {"/objects/0/components/0/speed", "must be from 0 to 100, got -1"}},
        BadFile{"AboveItsRange", R"({ "objects": [ { "components": [ { "type": "TestEverything", "speed": 100.5 } ] } ] })",
                {"/objects/0/components/0/speed", "must be from 0 to 100, got 100.5"}},
        BadFile{"ListEntryBelowItsRange", R"({ "objects": [ { "components": [ { "type": "TestEverything", "numbers": [3, -2] } ] } ] })",
                {"/objects/0/components/0/numbers/1", "must be at least 0, got -2"}},
        BadFile{"AssetFieldOutOfRange", R"({ "objects": [ { "components": [ { "type": "AudioSource", "clip": "assets/huge_clip.json" } ] } ] })",
                {"/objects/0/components/0/clip", "assets/huge_clip.json", "/length", "must be from 0 to 600, got 1000000000000"}},
        BadFile{"RecordFieldOutOfRange", R"({ "objects": [ { "components": [ { "type": "AudioSource", "clip": "assets/negative_tone.json" } ] } ] })",
                {"assets/negative_tone.json", "/tones/0/frequency", "must be from 0 to 48000, got -440"}}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The missing-file case has no text to write.
TEST_F(SceneLoading, MissingFileIsNamed) {
    // Nothing has been written, so not even the scenes folder exists. The error still has to give
    // the path as the caller passed it.
    const std::string error = world.engine.scenes().loadFileNow("scenes/absent.json");
    EXPECT_NE(error.find("scenes/absent.json"), std::string::npos);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

// A pipe would block the load forever; a directory is no file.
TEST_F(SceneLoading, WhatIsNotARegularFileIsRefusedNamed) {
    std::filesystem::create_directories(root / "scenes" / "folder.json");
    // The line above has already made the scenes folder as the parent of folder.json. mkfifo
    // creates no parents, so swapping the two would make it fail.
    ASSERT_EQ(::mkfifo((root / "scenes" / "pipe.json").c_str(), 0644), 0);
    for (const auto& [file, problem] : {std::pair{"scenes/folder.json", "is a directory"}, std::pair{"scenes/pipe.json", "is a pipe"}}) {
        const std::string error = world.engine.scenes().loadFileNow(file);
        // The message is matched as path, colon, problem, with the path relative to the content
        // root as it was passed in.
        EXPECT_NE(error.find(std::string(file) + ": " + problem), std::string::npos) << error;
    }
}

// ---- background loading ------------------------------------------------------------------

class BackgroundLoading : public ContentFixture {
protected:
    // Sets up 201 objects to load, a build list, and two objects already in the running scene. The
    // base SetUp has to run first, since it registers the types and sets the content root.
    void SetUp() override {
        ContentFixture::SetUp();
        std::string objects;
        // The comma goes before every object but the first, because JSON allows no trailing comma.
        // Marker then brings its own comma in the line below.
        for (int i = 0; i < 200; ++i) objects += std::string(i ? "," : "") + R"({ "name": "Obj)" + std::to_string(i) + R"(" })";
        write("scenes/big.json", R"({ "objects": [ )" + objects + R"(, { "name": "Marker", "tag": "Checkpoint" } ] })");
        // Position in this list is the build index, so "Big" is 1. "Menu" names a file that is not
        // written, which gives the failure test a listed scene that cannot be read.
        world.engine.scenes().setBuildList({{"Menu", "scenes/none.json"}, {"Big", "scenes/big.json"}});
        Object& kept = world.create("Adverts");
        // Adverts is marked to survive a scene change and OldThing is not, so after a load the two
        // show both outcomes.
        world.engine.keepAcrossLoads(kept);
        world.create("OldThing");
    }
};

// With activation held back, a load builds the new scene, waits at 0.9 and leaves the old one
// running. Only when activation is allowed does the swap happen.
TEST_F(BackgroundLoading, ProgressHoldsAtNineTenthsUntilActivationThenDoneWithTheNewScene) {
    auto op = world.engine.scenes().loadSceneAsync("Big");
    // Set before any frame is stepped, so the load cannot finish and swap scenes before the hold
    // is in place.
    op->setAllowSceneActivation(false);
    std::vector<float> seen;
    // Thirty frames have to cover the whole build and leave the load waiting, or the last progress
    // value would not be 0.9.
    for (int i = 0; i < 30; ++i) {
        world.stepFrames(1);
        seen.push_back(op->progress());
        EXPECT_FALSE(op->isDone());
        EXPECT_NE(world.engine.find("OldThing"), nullptr) << "the old scene runs on while loading";
    }
    // Progress may stand still but must not drop. The loop starts at 1 because each value is
    // compared with the one before it.
    for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
    EXPECT_LT(seen.front(), 0.9f) << "a 200-object scene takes more than one frame";
    EXPECT_FLOAT_EQ(seen.back(), 0.9f);
    op->setAllowSceneActivation(true);
    // One frame is enough here, because the scene is already built and only the swap remains.
    world.stepFrames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(world.scene().name(), "Big");
    EXPECT_EQ(world.scene().buildIndex(), 1);
    EXPECT_EQ(world.engine.find("OldThing"), nullptr);
    EXPECT_NE(world.engine.find("Marker"), nullptr);
    EXPECT_NE(world.engine.find("Adverts"), nullptr) << "kept objects survive";
}

TEST_F(BackgroundLoading, ALoadThatIsAllowedAtOnceActivatesWhenBuilt) {
    // Loads by build index instead of by name; 1 is "Big".
    auto op = world.engine.scenes().loadSceneAsync(1);
    int frames = 0;
    // The cap of 100 frames turns a load that does not finish into a failed check instead of an
    // endless loop.
    while (!op->isDone() && frames < 100) {
        world.stepFrames(1);
        ++frames;
    }
    EXPECT_TRUE(op->isDone());
    // More than one frame shows that the work was spread out. Progress then ends at 1, not at the
    // 0.9 of a held load.
    EXPECT_GT(frames, 1);
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
}

// Covers two failures: a name not in the build list, and a listed scene whose file cannot be read.
// Either way the operation reports failed and the old scene remains. The first also stays not
// done, so code that waits on isDone has to watch failed as well.
TEST_F(BackgroundLoading, SceneNotInTheBuildFailsAndTheOldSceneStays) {
    auto op = world.engine.scenes().loadSceneAsync("Nowhere");
    world.stepFrames(3);
    EXPECT_TRUE(op->failed());
    EXPECT_FALSE(op->isDone());
    EXPECT_NE(world.engine.find("OldThing"), nullptr);
    auto broken = world.engine.scenes().loadSceneAsync("Menu");
    world.stepFrames(3);
    EXPECT_TRUE(broken->failed());
    EXPECT_NE(broken->error().find("scenes/none.json"), std::string::npos);
    EXPECT_NE(world.engine.find("OldThing"), nullptr);
}

// loadScene only asks for the change. OldThing can still be found right after the call, and the
// swap takes place within the next stepped frame.
TEST_F(BackgroundLoading, LoadAtOnceReplacesAtTheEndOfTheFrame) {
    world.engine.scenes().loadScene("Big");
    EXPECT_NE(world.engine.find("OldThing"), nullptr) << "the rest of the frame runs on the old scene";
    world.stepFrames(1);
    EXPECT_EQ(world.engine.find("OldThing"), nullptr);
    EXPECT_NE(world.engine.find("Marker"), nullptr);
}

} // namespace
} // namespace velox::test
