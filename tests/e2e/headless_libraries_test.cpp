// A headless race loads none of the window, pad and sound libraries: they come in only
// when a window, the pads or an audio device start. Seen from the dynamic loader's own
// report of every library it loads (LD_DEBUG=files), at start-up or later.

#include "e2e/run_process.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HeadlessLibraries, AHeadlessRaceLoadsNoWindowPadOrSoundLibrary) {
    velox::test::ScratchDir data("velox-headless-libs");
    const auto run = velox::test::runProcess({VELOX_TEST_BINARY, "race", "--headless", "--frames", "200", "--data-dir",
                                              data.path().string(), "--content-dir", VELOX_TEST_CONTENT_DIR},
                                             {}, {"LD_DEBUG=files"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The report is there: the physics library is always loaded.
    ASSERT_NE(run.output.find("libBulletCollision"), std::string::npos) << run.output;
    for (const char* library : {"libSDL2", "libopenal", "libX11", "libwayland-client", "libasound", "libpulse"})
        EXPECT_EQ(run.output.find(library), std::string::npos) << library << " was loaded";
}

} // namespace
