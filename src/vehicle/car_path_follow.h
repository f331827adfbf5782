#pragma once

#include "engine/core/behaviour.h"
#include "engine/path/route_point.h"

namespace velox {
class Object;
class TrackPath;
} // namespace velox

class LapCounter;

/// The car's progress tracker along the scene's closed track path: distance travelled,
/// laps, and the marker "P" + playerNumber + "_Target" carried ahead of the car.
///
/// The distance only ever grows: each frame, once the route point at the distance is
/// behind the car, the distance moves on by half the gap, so a car that drives backward
/// keeps its distance and one that skips a stretch catches up within a few frames.
class CarPathFollow : public velox::Behaviour {
    VELOX_COMPONENT(CarPathFollow)
public:
    /// How far ahead of the distance the marker is carried, metres.
    static constexpr float kMarkerAhead = 1.45f;

    /// The car's path marker (found on the first frame).
    velox::Object* target = nullptr;
    /// Distance along the track path, metres, in [0, path length) after each lap wrap.
    float progressDistance = 0;
    /// The path of "Track_Path" (found on the first frame).
    velox::TrackPath* Track = nullptr;
    /// The route point at progressDistance, refreshed every frame.
    velox::RoutePoint progressPoint;
    /// 1 during the first lap.
    int iLapCounter = 1;
    bool pathExist = false;
    LapCounter* sLapCounter = nullptr;

    void onStart() override;
    void onFrame() override;
};
