// Resuming from the pause menu brings the touch buttons back only where they were
// showing when the scene started.

#include "support/test_world.h"

#include "app/register_game.h"
#include "input/mobile_init_after_pause.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

struct ResumeCase {
    const char* name;
    bool canvasSet;
    bool shownAtStart;
    bool shownAfterResume;
};

TEST(MobileInitAfterPause, ResumeShowsTheGroupOnlyIfItShowedAtStart) {
    const ResumeCase cases[] = {
        {"shown at start", true, true, true},
        {"hidden at start", true, false, false},
        {"no group in the scene", false, false, false},
    };
    for (const ResumeCase& c : cases) {
        TestWorld w;
        registerGameTypes(w.engine.types());
        Object& canvas = w.create("Canvas_MobileButtons");
        canvas.setActive(c.shownAtStart);
        auto& resume = w.create("PauseManager").addComponent<MobileInitAfterPause>();
        resume.MobileInputCanvas = c.canvasSet ? &canvas : nullptr;
        w.stepFrames(1);
        EXPECT_EQ(resume.b_MobileInputActivated, c.canvasSet && c.shownAtStart) << c.name;
        canvas.setActive(false); // the pause menu hides the group
        resume.ActivateMobileInput();
        EXPECT_EQ(canvas.activeSelf(), c.shownAfterResume) << c.name;
    }
}

} // namespace
} // namespace velox::test
