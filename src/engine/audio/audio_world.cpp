/*
 * Lists a scene's live sources and listeners by pointer without owning them, so each must be
 * removed before it is destroyed.
 */
#include "engine/audio/audio_world.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

#include <algorithm>

namespace velox {

void AudioWorld::add(AudioSource& source) {
    // A duplicate entry would advance the source twice per frame.
    if (std::find(m_sources.begin(), m_sources.end(), &source) == m_sources.end()) m_sources.push_back(&source);
}

void AudioWorld::remove(AudioSource& source) { std::erase(m_sources, &source); }

void AudioWorld::addListener(AudioListener& listener) {
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) m_listeners.push_back(&listener);
}

// Erasing keeps the order, so the next listener added takes over when the first leaves.
void AudioWorld::removeListener(AudioListener& listener) { std::erase(m_listeners, &listener); }

void AudioWorld::lateFrame() {
    const double seconds = m_scene.engine().clock().unscaledDeltaTime();
    for (std::size_t i = 0; i < m_sources.size(); ++i) m_sources[i]->advance(seconds);
}

} // namespace velox
