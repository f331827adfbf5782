/*
 * Holds the master volume and carries each change to the store, the settings widgets and the audio
 * output. onCreate loads the stored level first; after that the slider handler and the toggle
 * handler each store the new level, update the other widget if there is one, and call
 * applyToListener, which reads the volume field and so needs it set beforehand.
 */
#include "frontend/audio_manager.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/audio/audio_world.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace {
/// The level sound comes back at when switched on.
constexpr float kUnmutedVolume = 0.5f;
} // namespace

void AudioManager::describe(velox::Describe& d) {
    d.field("volume", &AudioManager::volume);
    d.field("tmpSliderVolume", &AudioManager::tmpSliderVolume);
    d.field("tmpToggleEnebleAudio", &AudioManager::tmpToggleEnebleAudio);
    d.operation("ChangeGlobalVolume", &AudioManager::ChangeGlobalVolume);
    d.operation("MuteUnmuteAudio", &AudioManager::MuteUnmuteAudio);
}

void AudioManager::onCreate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    if (prefs.hasKey(PrefKeys::GlobalVolume)) {
        volume = prefs.getFloat(PrefKeys::GlobalVolume);
    } else {
        volume = 1;
        // Stored at once, so the key exists from the first start on.
        prefs.setFloat(PrefKeys::GlobalVolume, 1.f);
    }
    if (tmpSliderVolume) tmpSliderVolume->setValue(volume);
    applyToListener();
    // A silent game leaves the toggle as the page has it.
    if (tmpToggleEnebleAudio && volume != 0) tmpToggleEnebleAudio->setIsOn(true);
}

void AudioManager::ChangeGlobalVolume(float newVolume) {
    volume = newVolume;
    GamePrefs(*engine()).setFloat(PrefKeys::GlobalVolume, newVolume);
    applyToListener();
    // The level is already stored and applied here, so the slider works on a page without a
    // toggle.
    if (!tmpToggleEnebleAudio) return;
    if (newVolume == 0) tmpToggleEnebleAudio->setIsOn(false);
    else if (!tmpToggleEnebleAudio->isOn) tmpToggleEnebleAudio->setIsOn(true);
}

void AudioManager::MuteUnmuteAudio(bool newAudioState) {
    const float v = newAudioState ? kUnmutedVolume : 0.f;
    // Muting overwrites the stored level with 0, so a game left muted starts silent again.
    GamePrefs(*engine()).setFloat(PrefKeys::GlobalVolume, v);
    volume = v;
    if (tmpSliderVolume) tmpSliderVolume->setValue(v);
    applyToListener();
}

void AudioManager::applyToListener() {
    if (velox::Scene* s = scene())
        if (auto* world = s->findSystem<velox::AudioWorld>())
            if (velox::AudioListener* listener = world->listener()) {
                listener->setMasterVolume(volume);
                // The service is only the fallback; a missing scene, audio world or listener leads
                // to it.
                return;
            }
    // No listener in the scene yet: the master volume still reaches what is heard.
    if (auto* audio = engine()->service<velox::AudioService>()) audio->setMasterVolume(volume);
}
