/*
 * Keeps one record per voice in a map and changes nothing but that record. A voice must be created
 * first; the later calls look it up by number and do nothing when the number is unknown.
 */
#include "engine/audio/null_audio_backend.h"

namespace velox {

int NullAudioBackend::createVoice(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip) return 0;
    // Numbers start at 1 and are not reused, which leaves 0 free to mean failure.
    const int id = m_next++;
    m_voices[id].clip = clip;
    return id;
}

void NullAudioBackend::setParams(int voice, const VoiceParams& params) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.params = params;
}

void NullAudioBackend::play(int voice) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) {
        it->second.started = true;
        it->second.paused = false;
    }
}

void NullAudioBackend::pause(int voice) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = true;
}

void NullAudioBackend::resume(int voice) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) it->second.paused = false;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(int id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

} // namespace velox
