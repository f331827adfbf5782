/*
 * Registers the recording behaviour with an engine's type registry and describes its label and
 * journal for copying.
 */
#include "support/test_world.h"

#include "engine/data/describe.h"
#include "engine/data/type_registry.h"

namespace velox::test {

void TestWorld::registerTestTypes(Engine& engine) {
    // The lookup comes first, so calling this again on the same engine adds nothing.
    if (!engine.types().find(RecordingBehaviour::kTypeName)) engine.types().addComponent<RecordingBehaviour>();
}

void RecordingBehaviour::describe(Describe& d) {
    d.field("label", &RecordingBehaviour::label);
    d.field("journal", &RecordingBehaviour::journal); // a runtime value: copies share the journal
}

} // namespace velox::test
