#pragma once

#include "engine/core/component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace velox {

/// A simple particle effect (a cloud of puffs, for respawns): starting, it throws out
/// `burst` particles at once, then while playing emits `rate` particles a second from its
/// object's position for `duration` seconds (forever when looping); each leaves at
/// `speed` in a random direction within `spread` degrees of the object's up, slowed by
/// `drag` (per second) and pulled down by `gravity` (negative: it rises), grows from
/// `size` to `sizeEnd` and fades from `colour` to `colourEnd` over `lifetime` seconds;
/// each is a little lighter or darker than the next (`shadeVariation`). Runs on scaled game time; pause() freezes it
/// where it is. The simulation is the same with or without a window.
class ParticleEmitter : public Component {
    VELOX_COMPONENT(ParticleEmitter)
public:
    struct Particle {
        glm::vec3 position{0.f};
        glm::vec3 velocity{0.f};
        float age = 0;
        float lifetime = 1;
        float shade = 1; ///< brightness factor of this one
    };

    /// Starts (or, when paused, continues) emitting; a finished effect starts over.
    void play();
    /// Freezes emission and particles; play() continues.
    void pause();
    /// Stops emitting and clears every particle.
    void stop();
    bool isPlaying() const { return m_state == State::Playing; }
    bool isPaused() const { return m_state == State::Paused; }
    bool isStopped() const { return m_state == State::Stopped; }
    /// Emits `count` particles at once (also when not playing).
    void emit(int count);
    void setBurst(int count) { m_burst = count; }
    void setDrag(float perSecond) { m_drag = perSecond; }

    const std::vector<Particle>& particles() const { return m_particles; }
    /// Size and colour of a particle now.
    float sizeOf(const Particle& p) const;
    glm::vec4 colourOf(const Particle& p) const;

    /// Moves the effect on by `seconds` of game time (the render world does this).
    void step(float seconds);

    // Bindable forms.
    void Play() { play(); }
    void Pause() { pause(); }
    void Stop() { stop(); }

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    enum class State { Stopped, Playing, Paused };
    float random01();

    float m_rate = 30;
    float m_lifetime = 1.5f;
    float m_speed = 1.5f;
    float m_spread = 35;
    float m_gravity = 0;
    float m_drag = 0;
    int m_burst = 0;
    float m_shadeVariation = 0;
    float m_size = 0.6f;
    float m_sizeEnd = 1.6f;
    glm::vec4 m_colour{0.9f, 0.9f, 0.9f, 0.8f};
    glm::vec4 m_colourEnd{0.9f, 0.9f, 0.9f, 0.f};
    float m_duration = 1;
    bool m_loop = false;
    bool m_playOnAwake = false;
    int m_maxParticles = 500;
    int m_seed = 1;

    State m_state = State::Stopped;
    float m_elapsed = 0;
    float m_emitDebt = 0;
    std::uint32_t m_random = 0;
    std::vector<Particle> m_particles;
};

} // namespace velox
