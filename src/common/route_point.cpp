/*
 * Binds a route point's two vectors to the data field names.
 */
#include "common/route_point.h"

#include "engine/data/describe.h"

void RoutePoint::describe(velox::Describe& d) {
    d.field("position", &RoutePoint::position);
    d.field("direction", &RoutePoint::direction);
}
