#include "vehicle/car_path_follow.h"

#include "engine/data/describe.h"
#include "engine/path/track_path.h"
#include "race/lap_counter.h"

void CarPathFollow::describe(velox::Describe& d) {
    d.field("target", &CarPathFollow::target);
    d.field("progressDistance", &CarPathFollow::progressDistance);
    d.field("Track", &CarPathFollow::Track);
    d.field("progressPoint", &CarPathFollow::progressPoint);
    d.field("iLapCounter", &CarPathFollow::iLapCounter);
    d.field("pathExist", &CarPathFollow::pathExist);
    d.field("sLapCounter", &CarPathFollow::sLapCounter);
}
