/*
 * Plays voices through OpenAL. open() makes the device and context that the other methods depend
 * on; createVoice then ties a new source to the clip's shared buffer, and the remaining calls find
 * that source by voice number and ignore unknown numbers. The destructor releases everything in
 * reverse order.
 */
#include "engine/audio/openal_backend.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/openal_api.h"

#include <algorithm>

namespace velox {

// Each failure undoes what was acquired before it, so a null result leaves no device or context
// open.
std::unique_ptr<OpenAlBackend> OpenAlBackend::open(std::string& error) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "no audio device could be opened";
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the audio device refused a context";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> backend(new OpenAlBackend());
    backend->m_device = device;
    backend->m_context = context;
    // Distances are worked out by the audio service (spatial blend), not by OpenAL.
    alDistanceModel(AL_NONE);
    return backend;
}

// The order matters: OpenAL refuses to delete a buffer still attached to a source, and a context
// should not be current when it is destroyed.
OpenAlBackend::~OpenAlBackend() {
    for (auto& [id, source] : m_sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    for (auto& [clip, entry] : m_buffers) alDeleteBuffers(1, &entry.second);
    alcMakeContextCurrent(nullptr);
    if (m_context) alcDestroyContext(static_cast<ALCcontext*>(m_context));
    // Closing the device also finishes the wave writer's file header.
    if (m_device) alcCloseDevice(static_cast<ALCdevice*>(m_device));
}

// Uploads a clip once and reuses the buffer for later voices. The map entry also holds the clip
// itself, so its address, used as the key, cannot pass to another clip while the entry exists.
// Returns 0 when the upload fails.
unsigned OpenAlBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto it = m_buffers.find(clip.get()); it != m_buffers.end()) return it->second.second;
    const auto& pcm = clip->samples();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    // The size is in bytes: 1000 samples are passed as 2000.
    alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    m_buffers[clip.get()] = {clip, buffer};
    return buffer;
}

int OpenAlBackend::createVoice(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->samples().empty()) return 0;
    const ALuint buffer = bufferFor(clip);
    if (!buffer) return 0;
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return 0;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    // Positions count from the listener, so setParams takes offsets from it and the listener need
    // not be moved.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    const int id = m_next++;
    m_sources[id] = source;
    return id;
}

void OpenAlBackend::destroyVoice(int voice) {
    auto it = m_sources.find(voice);
    if (it == m_sources.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    m_sources.erase(it);
}

void OpenAlBackend::setParams(int voice, const VoiceParams& p) {
    auto it = m_sources.find(voice);
    if (it == m_sources.end()) return;
    const ALuint s = it->second;
    alSourcef(s, AL_GAIN, std::max(0.f, p.gain));
    // OpenAL accepts only a pitch above zero, so 0 or less becomes 0.01.
    alSourcef(s, AL_PITCH, std::max(0.01f, p.pitch));
    alSourcei(s, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    // OpenAL looks down −z; the game looks down +z.
    alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
}

void OpenAlBackend::play(int voice) {
    if (auto it = m_sources.find(voice); it != m_sources.end()) alSourcePlay(it->second);
}

void OpenAlBackend::pause(int voice) {
    if (auto it = m_sources.find(voice); it != m_sources.end()) alSourcePause(it->second);
}

void OpenAlBackend::resume(int voice) {
    if (auto it = m_sources.find(voice); it != m_sources.end()) {
        ALint state = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &state);
        // Playing a source that is already playing would restart it from the beginning, and a
        // stopped one would sound again, so only a paused source is continued.
        if (state == AL_PAUSED) alSourcePlay(it->second);
    }
}

void OpenAlBackend::setMasterGain(float gain) { alListenerf(AL_GAIN, std::clamp(gain, 0.f, 1.f)); }

} // namespace velox
