// The general loader of buttons: by build index, or the running scene again.
#include "frontend/front_end_world.h"

#include "engine/core/scene_manager.h"
#include "frontend/load_a_scene.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velox::test {
namespace {

struct TwoScenes : FrontEndWorld {
    TwoScenes() {
        world.engine.scenes().content().setRoot(dir.path().string());
        // Both scenes hold a "Loader", and each also holds an object named after itself, so a
        // lookup by that name shows whose content is loaded.
        for (const char* name : {"First", "Second"})
            std::ofstream(dir / (std::string(name) + ".json"))
                << R"({"objects": [{"name": "Loader", "components": [{"type": "LoadAScene"}]}, {"name": ")" << name << R"("}]})";
        world.engine.scenes().setBuildList({{"First", "First.json"}, {"Second", "Second.json"}});
        // An EXPECT, because GoogleTest's fatal assertions return from the function and cannot be
        // used in a constructor.
        EXPECT_EQ(world.engine.scenes().loadNow(0), "");
    }
    // Looked up anew on each call: a load replaces the scene's objects, so a reference kept across
    // it would dangle.
    LoadAScene& loader() { return *world.engine.find("Loader")->getComponent<LoadAScene>(); }
    ScratchDir dir{"velox-loader"};
};

TEST(LoadAScene, LoadsTheSceneOfABuildIndexOnceItIsBuilt) {
    TwoScenes s;
    s.loader().LoadASceneWithThisNumber(1);
    s.world.stepFrames(3);
    EXPECT_EQ(s.world.engine.activeScene().name(), "Second");
    EXPECT_EQ(s.world.engine.activeScene().buildIndex(), 1);
}

TEST(LoadAScene, ReloadStartsTheRunningSceneAfresh) {
    TwoScenes s;
    // This object exists only in the running scene, not in First.json. Its absence later proves a
    // real reload, which the unchanged scene name alone could not.
    s.world.create("Added while playing");
    s.world.stepFrames(1);
    s.loader().ReloadAScene();
    s.world.stepFrames(3);
    EXPECT_EQ(s.world.engine.activeScene().name(), "First");
    EXPECT_NE(s.world.engine.find("First"), nullptr);
    EXPECT_EQ(s.world.engine.find("Added while playing"), nullptr) << "a new copy of the scene, from its file";
}

} // namespace
} // namespace velox::test
