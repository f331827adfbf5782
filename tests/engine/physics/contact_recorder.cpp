/*
 * Gives ContactRecorder an empty describe, so it describes no data.
 */
#include "physics_fixture.h"

#include "engine/data/describe.h"

namespace velox::test {

void ContactRecorder::describe(Describe&) {}

} // namespace velox::test
