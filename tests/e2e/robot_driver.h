#pragma once

// A robot player: it drives a car the way a person would, through that player's stored
// key bindings, holding the throttle and tapping the steering keys toward a point on the
// track path a little ahead of the car. Shared by the whole-race tests.

#include "common/pref_keys.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/input/key_codes.h"
#include "engine/path/track_path.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "vehicle/car_controller.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace velox::test {

/// Holds or lets go of one key through the scripted input, queueing only changes.
struct RobotKey {
    Input* input = nullptr;
    KeyCode code = Key::None;
    bool down = false;
    void set(bool want) {
        if (want == down) return;
        input->queueKey(code, want);
        down = want;
    }
};

/// Where along the path the point lies: the nearest path distance, searched around a
/// guess (the robot's own idea of its progress).
inline float nearestDistance(const TrackPath& path, const glm::vec3& p, float guess, float span, float stepSize) {
    float best = guess, bestD2 = 1e30f;
    for (float s = guess - span; s <= guess + span; s += stepSize) {
        const glm::vec3 q = path.positionAt(s);
        const float d2 = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = s;
        }
    }
    return best;
}

class RobotPlayer {
public:
    /// The robot at player `player`'s keyboard (1 or 2), keys read from the store.
    RobotPlayer(Input& input, const PreferenceStore& prefs, int player) {
        auto bound = [&](const char* action) {
            return keyCodeFromName(prefs.getString(PrefKeys::Binding(player, PrefKeys::DeviceDesktop, action)));
        };
        throttle = {&input, bound("Acceleration")};
        left = {&input, bound("Left")};
        right = {&input, bound("Right")};
    }
    bool hasKeys() const { return throttle.code != Key::None && left.code != Key::None && right.code != Key::None; }

    /// Takes the wheel of `car` on `path`; `progress` starts at the car's place on it.
    void takeWheel(CarController& car, const TrackPath& path) {
        m_car = &car;
        m_path = &path;
        progress = nearestDistance(path, car.rb->position(), path.length() / 2, path.length() / 2, 1.f);
        start = progress;
    }

    /// One frame of driving: looks further ahead the faster the car goes, as a driver does.
    void drive() {
        const glm::vec3 pos = m_car->rb->position();
        const float speed = m_car->rb->speed();
        progress = nearestDistance(*m_path, pos, progress, 10.f, 0.25f);
        const glm::vec3 centre = m_path->positionAt(progress);
        offset = glm::length(glm::vec2(pos.x - centre.x, pos.z - centre.z));
        const glm::vec3 aim = m_path->positionAt(progress + 6.f + 0.45f * speed);
        const glm::vec3 forward = m_car->transform().forward();
        const glm::vec3 toAim = aim - pos;
        const float side = forward.z * toAim.x - forward.x * toAim.z; // > 0: aim to the right
        const float angle = glm::degrees(std::atan2(side, forward.x * toAim.x + forward.z * toAim.z));
        throttle.set(true);
        left.set(angle < -3.f);
        right.set(angle > 3.f);
    }

    /// Lets go of every key.
    void letGo() {
        throttle.set(false);
        left.set(false);
        right.set(false);
    }

    /// Metres driven along the path since taking the wheel.
    float driven() const { return progress - start; }

    RobotKey throttle, left, right;
    float progress = 0;
    float start = 0;
    /// Distance from the centre line at the last frame, metres.
    float offset = 0;

private:
    CarController* m_car = nullptr;
    const TrackPath* m_path = nullptr;
};

} // namespace velox::test
