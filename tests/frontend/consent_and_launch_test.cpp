// The consent scene and the launch scene hand over to the next scene of the build list.
#include "frontend/front_end_world.h"

#include "common/pref_keys.h"
#include "engine/core/scene_manager.h"
#include "engine/services/advertising_service.h"
#include "frontend/init_page.h"
#include "frontend/privacy_policy.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace velox::test {
namespace {

/// A build list of three small scenes: the consent scene, "Launch" and "Menu".
struct ThreeScenes : FrontEndWorld {
    // Replaces the content root set by the base class with the scratch directory, so the scenes
    // below are read from the files written here. Their order in the build list gives the indexes
    // the tests load by: 0 is the consent scene, 1 "Launch", 2 "Menu".
    ThreeScenes() {
        world.engine.scenes().content().setRoot(dir.path().string());
        // Each stream is a temporary, closed at the end of its statement, so the JSON is complete
        // on disk before a test loads it.
        std::ofstream(dir / "consent.json") << R"({"objects": [{"name": "PrivacyPolicy", "components": [{"type": "PrivacyPolicy"}]}]})";
        std::ofstream(dir / "launch.json") << R"({"objects": [{"name": "InitPage", "components": [{"type": "InitPage", "WaitDuration": 1.5}]}]})";
        std::ofstream(dir / "menu.json") << R"({"objects": [{"name": "Menu"}]})";
        world.engine.scenes().setBuildList({{"Consent", "consent.json"}, {"Launch", "launch.json"}, {"Menu", "menu.json"}});
    }
    std::string active() { return world.engine.activeScene().name(); }

    ScratchDir dir{"velox-consent"};
};

TEST(PrivacyPolicy, AcceptedBeforeTheConsentSceneHandsOverAtOnce) {
    ThreeScenes s;
    // The key has to be stored before the load, since the page gets just one frame to find it and
    // hand over.
    s.prefs->setInt(PrefKeys::Accept, 1);
    ASSERT_EQ(s.world.engine.scenes().loadNow(0), "");
    s.world.stepFrames(1);
    EXPECT_EQ(s.active(), "Launch");
}

TEST(PrivacyPolicy, WithoutConsentThePageStaysUntilAccept) {
    ThreeScenes s;
    ASSERT_EQ(s.world.engine.scenes().loadNow(0), "");
    // Thirty frames rather than one, so that a handover that merely comes late would fail too.
    s.world.stepFrames(30);
    EXPECT_EQ(s.active(), "Consent");
    EXPECT_EQ(s.prefs->getString(PrefKeys::BindingBySlot(1, true, PrefKeys::SlotValidate)), "Joystick1Button16")
        << "a pad can accept on the very first start: the default bindings are in";

    s.scene().find("PrivacyPolicy")->getComponent<PrivacyPolicy>()->Accept();
    s.world.stepFrames(1);
    EXPECT_EQ(s.active(), "Launch");
    EXPECT_EQ(s.prefs->getInt(PrefKeys::Accept), 1);
    const auto& consent = s.app->advertising().consent();
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0].category, "gdpr");
    EXPECT_EQ(consent[0].key, "consent");
    EXPECT_EQ(consent[0].value, "true");
}

TEST(PrivacyPolicy, ThePolicyButtonOpensItsLink) {
    ThreeScenes s;
    ASSERT_EQ(s.world.engine.scenes().loadNow(0), "");
    s.scene().find("PrivacyPolicy")->getComponent<PrivacyPolicy>()->PrivacyPolicySite("https://example.com/privacy");
    ASSERT_EQ(s.launched.size(), 1u);
    // The fixture's launcher records the command and reports success, so no browser starts. The
    // program comes first, then its argument.
    EXPECT_EQ(s.launched[0], (std::vector<std::string>{"xdg-open", "https://example.com/privacy"}));
    EXPECT_EQ(s.active(), "Consent");
}

TEST(InitPage, WaitsItsDurationThenClearsTheRaceFlagAndOpensTheMenu) {
    ThreeScenes s;
    s.prefs->setInt(PrefKeys::WeAreOnTrack, 1);
    ASSERT_EQ(s.world.engine.scenes().loadNow(1), "");
    // 1.4 s stays short of the scene's WaitDuration of 1.5 s, so scene and flag must be unchanged;
    // the next 0.2 s brings the total to 1.6 s and crosses it.
    s.world.runFor(1.4);
    EXPECT_EQ(s.active(), "Launch");
    EXPECT_EQ(s.prefs->getInt(PrefKeys::WeAreOnTrack), 1);
    s.world.runFor(0.2);
    EXPECT_EQ(s.active(), "Menu");
    // The fallback of -1 tells a flag stored as 0 from a key that was deleted.
    EXPECT_EQ(s.prefs->getInt(PrefKeys::WeAreOnTrack, -1), 0);
    EXPECT_EQ(s.prefs->getInt(PrefKeys::Accept), 0) << "nothing else is touched";
}

TEST(InitPage, TheResetFlagDeletesEveryKeySoTheMenuStartsAsOnAFirstRun) {
    for (bool reset : {true, false}) {
        ThreeScenes s;
        s.prefs->setInt(PrefKeys::LastTableLoaded, 2);
        s.prefs->setInt(PrefKeys::Accept, 1);
        // Opening the file again truncates it, so this text replaces the constructor's
        // launch.json. It must be written before loadNow(1) reads it. The pass with false is the
        // control: both keys must survive.
        std::ofstream(s.dir / "launch.json") << R"({"objects": [{"name": "InitPage", "components": [{"type": "InitPage", )"
                                             << R"("ForcePlayerPrefsInitialization": )" << (reset ? "true" : "false") << "}]}]}";
        ASSERT_EQ(s.world.engine.scenes().loadNow(1), "");
        // No frame is stepped after the load, so the keys must already be gone when loadNow
        // returns.
        EXPECT_EQ(s.prefs->hasKey(PrefKeys::LastTableLoaded), !reset);
        EXPECT_EQ(s.prefs->hasKey(PrefKeys::Accept), !reset);
    }
}

} // namespace
} // namespace velox::test
