/*
 * Checks sound on the menu pages: the stored master volume with its slider, toggle and listener,
 * the pad's sound switch, and the music source with its fades and clicks. Two fixtures wire the
 * components by hand and run one frame so that they start; the tests then call the components'
 * methods and compare the state they share. The last test loads the page's templates from the
 * content folder instead and checks that they play without such wiring.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "common/pref_keys.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/content_library.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "frontend/audio_manager.h"
#include "frontend/manage_audio.h"
#include "frontend/toggle_sound_manager.h"

#include <gtest/gtest.h>

#include <optional>

namespace velox::test {
namespace {

/// A settings page: the listener, the audio manager with its volume slider and sound
/// toggle, and the pad's sound switch with its click.
struct AudioWorld {
    // An empty stored value leaves the preference unset, which is a different case from a stored
    // 0. toggleOn is the toggle's state before the manager starts.
    explicit AudioWorld(std::optional<float> stored = std::nullopt, bool toggleOn = false) {
        registerGameTypes(world.engine.types());
        prefs = &world.engine.setService(std::make_unique<PreferenceStore>(world.engine.log(), ""));
        // The volume has to be in the store before the manager becomes active, since the manager
        // restores from it at start.
        if (stored) prefs->setFloat(PrefKeys::GlobalVolume, *stored);
        listener = &world.create("Camera").addComponent<AudioListener>();
        Object& sliderObject = world.create("Slider");
        sliderObject.addComponent<RectTransform>();
        slider = &sliderObject.addComponent<Slider>();
        Object& toggleObject = world.create("Mute");
        toggleObject.addComponent<RectTransform>();
        toggle = &toggleObject.addComponent<Toggle>();
        toggle->isOn = toggleOn;
        clic = &toggleObject.addComponent<AudioSource>();
        clic->setClip(AudioClip::fromPcm(8000, std::vector<std::int16_t>(800, 1000)));
        // The manager is created after the widgets and the listener, as on a page.
        Object& o = world.create("AudioManager");
        // While the object is inactive the manager cannot start, so it does not run before its
        // slider and toggle are assigned.
        o.setActive(false);
        manager = &o.addComponent<AudioManager>();
        manager->tmpSliderVolume = slider;
        manager->tmpToggleEnebleAudio = toggle;
        flip = &toggleObject.addComponent<ToggleSoundManager>();
        flip->clic = clic;
        // Despite its name, this field takes the AudioManager; the pad switch changes the sound
        // through it.
        flip->audioListener = manager;
        flip->toggle = toggle;
        o.setActive(true);
        world.stepFrames(1);
    }
    // The fallback of -1 is no valid volume, so a missing key cannot pass for a stored 0.
    float stored() const { return prefs->getFloat(PrefKeys::GlobalVolume, -1); }

    // The world owns the objects behind the pointers below, so they are valid only as long as this
    // fixture lives.
    TestWorld world;
    PreferenceStore* prefs = nullptr;
    AudioListener* listener = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    AudioSource* clic = nullptr;
    AudioManager* manager = nullptr;
    ToggleSoundManager* flip = nullptr;
};

TEST(AudioManager, RestoresTheMasterVolumeAtStart) {
    struct Case {
        std::optional<float> stored;
        bool toggleBefore;
        float volume;
        bool toggleAfter;
    };
    const Case cases[] = {
        {std::nullopt, false, 1.f, true}, // a fresh store: 1 is written and heard
        {0.3f, false, 0.3f, true},
        {0.f, true, 0.f, true},   // silence leaves the toggle as the page has it
        {0.f, false, 0.f, false},
    };
    for (const Case& c : cases) {
        // Restoring happens once, when the manager starts, so each case needs a new world.
        AudioWorld w(c.stored, c.toggleBefore);
        EXPECT_EQ(w.stored(), c.volume);
        EXPECT_TRUE(w.prefs->hasKey(PrefKeys::GlobalVolume));
        EXPECT_EQ(w.manager->volume, c.volume);
        EXPECT_EQ(w.listener->masterVolume(), c.volume);
        EXPECT_EQ(w.slider->value, c.volume);
        EXPECT_EQ(w.toggle->isOn, c.toggleAfter) << (c.stored ? *c.stored : -1.f);
    }
}

TEST(AudioManager, TheSliderAndTheToggleStayInStep) {
    AudioWorld w;
    // A change to 0 turns the toggle off, unlike a 0 restored at start, which leaves a toggle that
    // is on as it was.
    w.manager->ChangeGlobalVolume(0);
    EXPECT_EQ(w.stored(), 0.f);
    EXPECT_EQ(w.listener->masterVolume(), 0.f);
    EXPECT_FALSE(w.toggle->isOn);
    // 0.3 differs from the 0.5 that unmuting sets, so the checks below can tell a remembered level
    // from the fixed one.
    w.manager->ChangeGlobalVolume(0.3f);
    EXPECT_EQ(w.stored(), 0.3f);
    EXPECT_EQ(w.listener->masterVolume(), 0.3f);
    EXPECT_TRUE(w.toggle->isOn);
    // Switching sound back on always restores 0.5, not the level before.
    w.manager->MuteUnmuteAudio(false);
    EXPECT_EQ(w.slider->value, 0.f);
    w.manager->MuteUnmuteAudio(true);
    EXPECT_EQ(w.stored(), 0.5f);
    EXPECT_EQ(w.slider->value, 0.5f);
    EXPECT_EQ(w.listener->masterVolume(), 0.5f);
}

TEST(ToggleSoundManager, ThePadFlipClicksAndSwitchesTheSound) {
    AudioWorld w;
    ASSERT_TRUE(w.toggle->isOn);
    w.flip->GamePadMuteUnMuteSound();
    // The click is started even by the flip that silences the sound: the master volume drops to 0
    // but the source keeps playing.
    EXPECT_TRUE(w.clic->isPlaying());
    EXPECT_FALSE(w.toggle->isOn);
    EXPECT_EQ(w.stored(), 0.f);
    EXPECT_EQ(w.listener->masterVolume(), 0.f);
    w.flip->GamePadMuteUnMuteSound();
    EXPECT_TRUE(w.toggle->isOn);
    EXPECT_EQ(w.stored(), 0.5f);
    EXPECT_EQ(w.listener->masterVolume(), 0.5f);
    // Without the manager it only clicks.
    w.flip->audioListener = nullptr;
    // The toggle was on before this call. It stays on, so without the manager the flip does not
    // touch it.
    w.flip->GamePadMuteUnMuteSound();
    EXPECT_TRUE(w.toggle->isOn);
}

// One object with a looping source and the ManageAudio that controls it. The source is set up
// before the first frame, because ManageAudio takes its reference volume of 0.8 from it.
struct MusicWorld {
    MusicWorld() {
        registerGameTypes(world.engine.types());
        Object& o = world.create("MenuAudio");
        source = &o.addComponent<AudioSource>();
        source->setClip(AudioClip::fromPcm(8000, std::vector<std::int16_t>(8000, 1000)));
        source->setLoop(true);
        source->setVolume(0.8f);
        audio = &o.addComponent<ManageAudio>();
        click = AudioClip::fromPcm(8000, std::vector<std::int16_t>(400, 1000));
        // Index 0 is an empty entry and index 1 the one playable clip, which lets a test try a
        // null entry as well as indices outside the list.
        audio->list_Sounds = {nullptr, click};
        world.stepFrames(1);
    }
    TestWorld world;
    AudioSource* source = nullptr;
    ManageAudio* audio = nullptr;
    std::shared_ptr<AudioClip> click;
};

TEST(ManageAudio, FadesEndExactlyOnTheirTargets) {
    MusicWorld m;
    EXPECT_EQ(m.audio->AudioRefVolume, 0.8f);
    // The reference level was taken at start, so silencing the source now does not lower the
    // target: the fade still climbs to 0.8.
    m.source->setVolume(0);
    m.audio->audioFadeIn();
    EXPECT_TRUE(m.source->isPlaying());
    m.world.runFor(0.5);
    EXPECT_GT(m.source->volume(), 0.f);
    EXPECT_LT(m.source->volume(), 0.75f) << "a fade, not a jump";
    m.world.runFor(20);
    // Exact equality holds only if the fade finishes by setting the target itself; adding up frame
    // steps would rarely land on 0.8f.
    EXPECT_EQ(m.source->volume(), 0.8f);
    EXPECT_FALSE(m.audio->isRoutineRunning("fadeIn"));

    m.audio->audioFadeOut();
    m.world.runFor(1);
    EXPECT_TRUE(m.source->isPlaying());
    EXPECT_LT(m.source->volume(), 0.8f);
    // A fade-in now cancels the fade-out and climbs back.
    m.audio->audioFadeIn();
    // No frame has run since audioFadeIn, so the call itself must stop the other routine. Two
    // fades running together would pull the volume both ways.
    EXPECT_FALSE(m.audio->isRoutineRunning("fadeOut"));
    m.world.runFor(20);
    EXPECT_EQ(m.source->volume(), 0.8f);
    m.audio->audioFadeOut();
    m.world.runFor(60);
    EXPECT_EQ(m.source->volume(), 0.f);
    // A finished fade-out also stops the source; it does not go on playing at volume 0.
    EXPECT_FALSE(m.source->isPlaying());
}

TEST(ManageAudio, PlaysClicksByIndexOverTheMusic) {
    MusicWorld m;
    m.source->play();
    m.audio->PlayASound(1);
    EXPECT_EQ(m.source->oneShots().size(), 1u);
    EXPECT_TRUE(m.source->mainPlayback().active) << "the music goes on";
    // A null entry, an index one past the end and a negative index are all ignored, so the count
    // of one-shots stays at 1.
    for (int missing : {0, 2, -1}) m.audio->PlayASound(missing);
    EXPECT_EQ(m.source->oneShots().size(), 1u);
    m.audio->list_AudioSource = {m.source};
    // Stopped first, so that isPlaying() below can only be the result of the call.
    m.source->stop();
    m.audio->PlayASoundFromAudioSource(0);
    EXPECT_TRUE(m.source->isPlaying());
}

} // namespace
} // namespace velox::test

namespace velox::test {
namespace {

TEST(MenuAudioTemplate, PlaysTheMusicAndClicksOnADroppedInPage) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    // The root must be set before loadTemplate, which resolves the relative paths below against
    // it.
    world.engine.scenes().content().setRoot(VELOX_TEST_CONTENT_DIR);
    std::string error;
    const Object* menuAudio = world.engine.scenes().content().loadTemplate("templates/audio/menu_audio.json", error);
    ASSERT_NE(menuAudio, nullptr) << error;
    const Object* manager = world.engine.scenes().content().loadTemplate("templates/audio/audio_manager.json", error);
    ASSERT_NE(manager, nullptr) << error;
    // The templates stay as loaded; the copies placed in the scene are what starts on the next
    // frame.
    Object& audio = world.scene().instantiate(*menuAudio, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Object& owner = world.scene().instantiate(*manager, glm::vec3(0), glm::quat(1, 0, 0, 0));
    world.stepFrames(1);
    auto* source = audio.getComponent<AudioSource>();
    EXPECT_TRUE(source->isPlaying()) << "the music starts with the page";
    EXPECT_TRUE(source->loop());
    audio.getComponent<ManageAudio>()->PlayASound(0);
    EXPECT_EQ(source->oneShots().size(), 1u);
    EXPECT_EQ(owner.getComponent<AudioManager>()->volume, 1.f) << "a fresh store: full volume";
}

} // namespace
} // namespace velox::test
