// The scene, template and asset loader: the input is written to a file and loaded into
// a fresh engine with the game's classes, as a scene (which then plays three frames), as
// a template and as a data asset.
// References to other files resolve in the game's own content folder. A bad file is a
// loading error, never a crash.
#include "app/register_game.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/velox-fuzz-scene-" + std::to_string(::getpid()) + ".json";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    {
        velox::Engine engine;
        engine.log().setQuiet(true);
        registerGameTypes(engine.types());
        auto& content = engine.scenes().content();
        content.setRoot(VELOX_FUZZ_CONTENT_DIR);
        // A scene that loads also plays its first frames: its behaviours start on what it holds.
        if (engine.scenes().loadFileNow(path, "Fuzz").empty())
            for (int frame = 0; frame < 3; ++frame) engine.runFrame(0.02);
        std::string error;
        content.loadTemplate(path, error);
        content.loadAsset(path, error);
    }
    return 0;
}
