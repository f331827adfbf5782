#pragma once

// OpenAL, loaded when the first audio device is opened rather than when the program
// starts, so that a headless run maps none of the sound libraries. The audio backend
// includes this instead of <AL/al.h> and <AL/alc.h> and calls OpenAL as usual; every
// OpenAL function it calls is listed here. Opening a device when OpenAL cannot be
// loaded fails like any other device that cannot be opened.

#include <AL/al.h>
#include <AL/alc.h>

#define VELOX_OPENAL_FUNCTIONS(X) \
    X(alBufferData) \
    X(alDeleteBuffers) \
    X(alDeleteSources) \
    X(alDistanceModel) \
    X(alGenBuffers) \
    X(alGenSources) \
    X(alGetError) \
    X(alGetSourcei) \
    X(alListenerf) \
    X(alSource3f) \
    X(alSourcePause) \
    X(alSourcePlay) \
    X(alSourceStop) \
    X(alSourcef) \
    X(alSourcei) \
    X(alcCloseDevice) \
    X(alcCreateContext) \
    X(alcDestroyContext) \
    X(alcMakeContextCurrent) \
    X(alcOpenDevice)

namespace velox::openal {

struct Api {
#define VELOX_OPENAL_POINTER(name) decltype(&::name) name = nullptr;
    VELOX_OPENAL_FUNCTIONS(VELOX_OPENAL_POINTER)
#undef VELOX_OPENAL_POINTER
};

/// OpenAL's functions; filled once a device has been opened.
const Api& api();
/// alcOpenDevice, loading OpenAL first: nullptr when it cannot be loaded.
ALCdevice* openDevice(const ALCchar* name);

} // namespace velox::openal

#ifndef VELOX_OPENAL_LOADER
#define alBufferData ::velox::openal::api().alBufferData
#define alDeleteBuffers ::velox::openal::api().alDeleteBuffers
#define alDeleteSources ::velox::openal::api().alDeleteSources
#define alDistanceModel ::velox::openal::api().alDistanceModel
#define alGenBuffers ::velox::openal::api().alGenBuffers
#define alGenSources ::velox::openal::api().alGenSources
#define alGetError ::velox::openal::api().alGetError
#define alGetSourcei ::velox::openal::api().alGetSourcei
#define alListenerf ::velox::openal::api().alListenerf
#define alSource3f ::velox::openal::api().alSource3f
#define alSourcePause ::velox::openal::api().alSourcePause
#define alSourcePlay ::velox::openal::api().alSourcePlay
#define alSourceStop ::velox::openal::api().alSourceStop
#define alSourcef ::velox::openal::api().alSourcef
#define alSourcei ::velox::openal::api().alSourcei
#define alcCloseDevice ::velox::openal::api().alcCloseDevice
#define alcCreateContext ::velox::openal::api().alcCreateContext
#define alcDestroyContext ::velox::openal::api().alcDestroyContext
#define alcMakeContextCurrent ::velox::openal::api().alcMakeContextCurrent
#define alcOpenDevice ::velox::openal::openDevice
#endif
