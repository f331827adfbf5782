/*
 * Turns the car's position into progress along a closed path. Start-up finds the marker, path and
 * lap counter by object name; each frame then places the marker from the stored distance and
 * advances that distance if the car has passed its route point. The lap check comes last, so it
 * sees the new distance.
 */
#include "vehicle/car_path_follow.h"

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "race/lap_counter.h"
#include "vehicle/car_controller.h"

#include <fmt/format.h>
#include <glm/glm.hpp>

#include <cmath>

void CarPathFollow::describe(velox::Describe& d) {
    d.field("target", &CarPathFollow::target);
    d.field("progressDistance", &CarPathFollow::progressDistance);
    d.field("Track", &CarPathFollow::Track);
    d.field("progressPoint", &CarPathFollow::progressPoint);
    d.field("iLapCounter", &CarPathFollow::iLapCounter);
    d.field("pathExist", &CarPathFollow::pathExist);
    d.field("sLapCounter", &CarPathFollow::sLapCounter);
}

// A failed lookup leaves its field unchanged, so a target or Track set beforehand stays in use.
void CarPathFollow::onStart() {
    // The race manager numbers the car before its first frame.
    const auto* controller = object().getComponent<CarController>();
    const int playerNumber = controller ? controller->playerNumber : 0;
    if (velox::Object* marker = find(fmt::format("P{}_Target", playerNumber))) target = marker;
    if (velox::Object* o = find("Track_Path"))
        if (auto* path = o->getComponent<velox::TrackPath>()) Track = path;
    if (Track && Track->waypointCount() >= 1) pathExist = true;
    if (velox::Object* o = find("StartLine_lapCounter"))
        if (auto* counter = o->getComponent<LapCounter>()) sLapCounter = counter;
}

void CarPathFollow::onFrame() {
    if (Track && target && pathExist) {
        // The marker stands ahead on the route, facing the way the route runs here.
        const glm::vec3 ahead = Track->positionAt(progressDistance + kMarkerAhead);
        target->transform().setPosition(ahead);
        progressPoint = Track->routePoint(progressDistance);
        target->transform().lookAt(ahead + progressPoint.direction);

        // On a straight, a stationary car 4 m past the point adds 2 m, then 1 m, closing in
        // without overshooting.
        const glm::vec3 d = progressPoint.position - transform().position();
        // The point is already behind the car: move on by half the gap.
        if (glm::dot(d, progressPoint.direction) < 0) progressDistance += glm::length(d) * 0.5f;
    }
    if (Track) {
        const float length = Track->length();
        // On a 200 m path, 203 adds one lap and leaves 3, while exactly 200 does not wrap yet.
        if (length > 0 && progressDistance / length > 1) {
            iLapCounter += 1;
            // The counter is called with the lap already raised but the distance not yet wrapped.
            if (sLapCounter) sLapCounter->displayLap(this);
            progressDistance = std::fmod(progressDistance, length);
        }
    }
}
