#pragma once

#include <string>
#include <vector>

namespace velox {

class Engine;
class Scene;
struct AppOptions;

/// What the handling report measures of one car on flat ground, driven by its control
/// flags alone (as the touch buttons would).
struct HandlingFigures {
    std::string car;        ///< the template's car name
    std::string error;      ///< why the car could not be measured; "" when it was
    float topSpeed = 0;     ///< highest speed reached with the throttle held, m/s
    float timeTo50 = 0;     ///< from rest to 50 % of topSpeed, s
    float timeTo90 = 0;     ///< from rest to 90 % of topSpeed, s
    float stoppingDistance = 0; ///< from topSpeed, brake held, until it stops going forward, m
    float radiusGrip = 0;   ///< full lock at about 15 m/s with the sideways grip kept, m
    float radiusDrift = 0;  ///< full lock at about 15 m/s, drifting, m
    float driftSlip = 0;    ///< mean angle between heading and travel while drifting, degrees
    float turnSpeedGrip = 0;  ///< mean speed while the grip radius was measured, m/s
    float turnSpeedDrift = 0; ///< mean speed while the drift radius was measured, m/s
    float restBounce = 0;   ///< peak-to-peak body height at rest after settling, mm
    float restCreep = 0;    ///< distance crept at rest over the measured seconds, mm
    bool flipped = false;   ///< the car ended a run on its side or roof
};

/// Lays a flat ground at height 0 on layer 0, covering x in [-halfWidth, halfWidth] and
/// z in [zFrom, zTo] (metres), as a triangle mesh in 20 m squares: the kind of collider
/// the roads are made of, which wheel rays measure exactly.
void buildFlatGround(Scene& scene, float halfWidth, float zFrom, float zTo);

/// Drives the car of `templateFile` (relative to the content root) through the test
/// programme on a flat ground in fresh scenes of `engine`.
HandlingFigures measureHandling(Engine& engine, const std::string& templateFile);

/// The car templates in the content: files under templates/cars/ whose root has a
/// CarController, in name order.
std::vector<std::string> carTemplateFiles(Engine& engine);

/// `velox bench handling [--car NAME]`: prints the handling table. Returns the exit status.
int runBenchCommand(const AppOptions& options);

} // namespace velox
