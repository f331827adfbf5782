/*
 * Simulates short-lived particles and works out the size and colour each has at its present age.
 * The component registers with the RenderWorld on entering the world and takes itself out on
 * leaving; step() ages and moves the particles, drops the expired ones, then lets emit() add new
 * ones. play() and step() share m_elapsed and the fractional m_emitDebt, while the generator state
 * in m_random carries on across stop() and restarts.
 */
#include "engine/render/particle_emitter.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/render/render_world.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace velox {

void ParticleEmitter::describe(Describe& d) {
    d.field("rate", &ParticleEmitter::m_rate).range(0);
    d.field("lifetime", &ParticleEmitter::m_lifetime).range(0);
    d.field("speed", &ParticleEmitter::m_speed).range(0);
    d.field("spread", &ParticleEmitter::m_spread).range(0, 180);
    d.field("gravity", &ParticleEmitter::m_gravity);
    d.field("drag", &ParticleEmitter::m_drag).range(0);
    d.field("burst", &ParticleEmitter::m_burst).range(0, 100000);
    d.field("shadeVariation", &ParticleEmitter::m_shadeVariation).range(0, 1);
    d.field("size", &ParticleEmitter::m_size).range(0);
    d.field("sizeEnd", &ParticleEmitter::m_sizeEnd).range(0);
    d.field("colour", &ParticleEmitter::m_colour);
    d.field("colourEnd", &ParticleEmitter::m_colourEnd);
    d.field("duration", &ParticleEmitter::m_duration).range(0);
    d.field("loop", &ParticleEmitter::m_loop);
    d.field("playOnAwake", &ParticleEmitter::m_playOnAwake);
    d.field("maxParticles", &ParticleEmitter::m_maxParticles).range(0, 100000);
    d.field("seed", &ParticleEmitter::m_seed);
    d.operation("Play", &ParticleEmitter::Play);
    d.operation("Pause", &ParticleEmitter::Pause);
    d.operation("Stop", &ParticleEmitter::Stop);
}

void ParticleEmitter::play() {
    const bool starting = m_state == State::Stopped;
    // Only a start from Stopped resets the counters and fires the burst; resuming from a pause
    // keeps both and adds no second burst.
    if (starting) {
        m_elapsed = 0;
        m_emitDebt = 0;
    }
    m_state = State::Playing;
    if (starting && m_burst > 0) emit(m_burst);
}

void ParticleEmitter::pause() {
    if (m_state == State::Playing) m_state = State::Paused;
}

void ParticleEmitter::stop() {
    m_state = State::Stopped;
    m_particles.clear();
    m_elapsed = 0;
    m_emitDebt = 0;
}

float ParticleEmitter::random01() {
    // Unsigned wraparound supplies the modulo. The top 24 bits fit a float exactly, so the result
    // is at least 0 and below 1.
    m_random = m_random * 1664525u + 1013904223u;
    return static_cast<float>(m_random >> 8) / static_cast<float>(1u << 24);
}

void ParticleEmitter::emit(int count) {
    const Transform& t = transform();
    const glm::vec3 up = t.up(), right = t.right(), fwd = t.forward();
    const float spread = glm::radians(std::clamp(m_spread, 0.f, 180.f));
    // Once m_maxParticles are alive, the rest of the request is dropped, not deferred.
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < m_maxParticles; ++i) {
        // A direction inside the cone around up, evenly over its solid angle.
        const float cosTheta = 1 - random01() * (1 - std::cos(spread));
        const float sinTheta = std::sqrt(std::max(0.f, 1 - cosTheta * cosTheta));
        const float phi = random01() * glm::two_pi<float>();
        const glm::vec3 dir = up * cosTheta + (right * std::cos(phi) + fwd * std::sin(phi)) * sinTheta;
        Particle p;
        p.position = t.position();
        p.velocity = dir * m_speed * (0.6f + 0.4f * random01());
        // The 0.01 floor keeps the division by lifetime in sizeOf() and colourOf() defined when
        // m_lifetime is 0.
        p.lifetime = std::max(0.01f, m_lifetime * (0.75f + 0.25f * random01()));
        p.shade = 1 - std::clamp(m_shadeVariation, 0.f, 1.f) * random01();
        m_particles.push_back(p);
    }
}

void ParticleEmitter::step(float seconds) {
    // Stopped still passes, so particles from a direct emit() call age and die as usual.
    if (m_state == State::Paused || seconds <= 0) return;
    for (Particle& p : m_particles) {
        p.age += seconds;
        p.velocity.y -= m_gravity * seconds;
        // The exponential slows by the same factor however the time is cut into steps, and cannot
        // reverse the velocity.
        if (m_drag > 0) p.velocity *= std::exp(-m_drag * seconds);
        p.position += p.velocity * seconds;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_state != State::Playing) return;
    const bool emitting = m_loop || m_elapsed < m_duration;
    if (emitting) {
        // The last step counts only the time left: at 0.95 of 1 second, a step of 0.1 emits for
        // 0.05.
        const float span = m_loop ? seconds : std::min(seconds, m_duration - m_elapsed);
        m_emitDebt += std::max(0.f, m_rate) * span;
        // At rate 30 and steps of 1/60 the debt grows by 0.5, so one particle leaves every second
        // step.
        const int n = static_cast<int>(m_emitDebt);
        m_emitDebt -= static_cast<float>(n);
        emit(n);
    }
    m_elapsed += seconds;
    // A finished one-off effect stops once its last particle is gone.
    if (!m_loop && m_elapsed >= m_duration && m_particles.empty()) {
        m_state = State::Stopped;
        m_elapsed = 0;
    }
}

float ParticleEmitter::sizeOf(const Particle& p) const {
    const float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    return m_size + (m_sizeEnd - m_size) * k;
}

glm::vec4 ParticleEmitter::colourOf(const Particle& p) const {
    const float k = std::clamp(p.age / p.lifetime, 0.f, 1.f);
    const glm::vec4 c = m_colour + (m_colourEnd - m_colour) * k;
    return {glm::vec3(c) * p.shade, c.a};
}

void ParticleEmitter::onEnterWorld() {
    // Zero means not yet seeded; the added 1 gives even seed 0 a non-zero start.
    if (m_random == 0) m_random = static_cast<std::uint32_t>(m_seed) * 2654435761u + 1u;
    scene()->system<RenderWorld>().add(this);
    if (m_playOnAwake && m_state == State::Stopped) play();
}

void ParticleEmitter::onLeaveWorld() {
    // Leaving has to work without a scene or a RenderWorld, hence findSystem and both null checks.
    if (Scene* s = scene())
        if (auto* w = s->findSystem<RenderWorld>()) w->remove(this);
}

} // namespace velox
