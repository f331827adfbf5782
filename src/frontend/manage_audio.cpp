/*
 * Plays menu sounds by index and fades the music on the object's own audio source. onStart must
 * run first: it finds the source and records its volume as the fade-in target, and without a
 * source the fades and PlayASound do nothing. Both fades are routines that write the same volume
 * frame by frame.
 */
#include "frontend/manage_audio.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/clock.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"

namespace {
/// Close enough to the target for a fade to end on it.
constexpr float kFadeMargin = 0.05f;
/// How fast each fade's blend factor grows, per second.
constexpr float kFadeInRate = 0.1f;
constexpr float kFadeOutRate = 0.01f;
} // namespace

void ManageAudio::describe(velox::Describe& d) {
    d.field("_audio", &ManageAudio::_audio);
    d.field("AudioRefVolume", &ManageAudio::AudioRefVolume);
    d.field("list_Sounds", &ManageAudio::list_Sounds);
    d.field("list_AudioSource", &ManageAudio::list_AudioSource);
    d.operation("audioFadeIn", &ManageAudio::audioFadeIn);
    d.operation("audioFadeOut", &ManageAudio::audioFadeOut);
    d.operation("PlayASound", &ManageAudio::PlayASound);
    d.operation("PlayASoundFromAudioSource", &ManageAudio::PlayASoundFromAudioSource);
}

void ManageAudio::onStart() {
    _audio = object().getComponent<velox::AudioSource>();
    if (_audio) AudioRefVolume = _audio->volume();
}

void ManageAudio::PlayASound(int index) {
    if (!_audio || index < 0 || index >= static_cast<int>(list_Sounds.size())) return;
    if (const auto& clip = list_Sounds[static_cast<std::size_t>(index)]) _audio->playOneShot(clip, 1.f);
}

void ManageAudio::PlayASoundFromAudioSource(int index) {
    if (index < 0 || index >= static_cast<int>(list_AudioSource.size())) return;
    if (velox::AudioSource* source = list_AudioSource[static_cast<std::size_t>(index)]) source->play();
}

void ManageAudio::audioFadeIn() {
    if (!_audio) return;
    // A fade still running would go on writing the volume against the new one, so it is ended
    // first.
    stopAllRoutines();
    startRoutine("fadeIn", fadeIn());
}

void ManageAudio::audioFadeOut() {
    if (!_audio) return;
    stopAllRoutines();
    startRoutine("fadeOut", fadeOut());
}

velox::Routine ManageAudio::fadeIn() {
    if (!_audio->isPlaying()) _audio->play();
    float t = 0;
    // The reference itself is never tested for, only a point 0.05 below it; the line after the
    // loop covers the rest and also corrects a step that went past it.
    while (_audio->volume() < AudioRefVolume - kFadeMargin) {
        t += clock().deltaTime() * kFadeInRate;
        const float v = _audio->volume();
        // The share t of the remaining way to full volume is added each frame, and t itself grows.
        // With frames of 0.1 s, t is 0.01 then 0.02, so the volume goes from 0 to 0.01 to 0.0298.
        _audio->setVolume(v + (1 - v) * t);
        co_await velox::nextFrame();
    }
    _audio->setVolume(AudioRefVolume);
}

velox::Routine ManageAudio::fadeOut() {
    float t = 0;
    while (_audio->volume() > kFadeMargin) {
        t += clock().deltaTime() * kFadeOutRate;
        const float v = _audio->volume();
        // Removes the share t of what is left: with frames of 0.1 s, a volume of 1 becomes 0.999,
        // then 0.997.
        _audio->setVolume(v + (0 - v) * t);
        co_await velox::nextFrame();
    }
    _audio->setVolume(0);
    // Stopping comes after silence, and the volume stays at 0, so the next fade-in restarts the
    // source unheard.
    _audio->stop();
}
