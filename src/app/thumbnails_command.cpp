#include "app/thumbnails_command.h"

#include "app/command_helpers.h"
#include "app/platform_services.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/content_library.h"
#include "engine/path/track_path.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

namespace velox {

namespace {

/// Frames run before the picture: the grid is built on the first, the cars settle after.
constexpr int kSettleFrames = 20;
constexpr int kMaxShotFrames = 10;

/// Only the picture counts: every interface canvas and every camera of the scene goes.
void clearTheView(Scene& scene, const Object& keep) {
    for (Object* root : scene.roots()) {
        if (root == &keep) continue;
        if (root->getComponent<RectTransform>()) root->setActive(false);
        std::vector<Camera*> cameras;
        root->getComponentsInChildren(cameras, true);
        for (Camera* c : cameras) c->setEnabled(false);
    }
}

/// A camera high over the track's start, looking across the whole loop.
void placeOverview(Object& camera, const TrackPath& path) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& w : path.waypoints()) {
        const glm::vec3 p = path.transform().transformPoint(w);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float span = std::max(hi.x - lo.x, hi.z - lo.z);
    const glm::vec3 start = path.transform().transformPoint(path.waypoints().front());
    // From behind the start, raised, so the grid sits in the front and the loop behind it.
    glm::vec3 back = start - centre;
    back.y = 0;
    back = glm::length(back) > 1e-3f ? glm::normalize(back) : glm::vec3(0, 0, -1);
    camera.transform().setPosition(centre + back * (span * 0.62f) + glm::vec3(0, span * 0.36f, 0));
    camera.transform().lookAt(centre + back * (span * 0.1f));
}

/// The race's haze is set for a chase camera a few metres behind a car; seen from high
/// above it would wash out the whole loop, so it starts as far beyond the track as the
/// overview camera stands from it.
void pushTheHazeBack(Scene& scene, const Object& camera, const TrackPath& path) {
    const glm::vec3 start = path.transform().transformPoint(path.waypoints().front());
    const float distance = glm::length(camera.transform().position() - start);
    for (Object* root : scene.roots()) {
        std::vector<Environment*> airs;
        root->getComponentsInChildren(airs, true);
        for (Environment* air : airs)
            if (air->fog()) air->setFog(true, air->fogColour(), air->fogStart() + distance, air->fogEnd() + distance);
    }
}

} // namespace

int runThumbnailsCommand(Engine& engine, Platform& platform) {
    if (!platform.window || !platform.renderer) {
        std::fprintf(stderr, "velox thumbnails: needs a window; without a display run it under Xvfb: xvfb-run -a velox thumbnails\n");
        return 1;
    }
    // The tracks run a few frames of a race, a full Arcade grid, in a store of their own:
    // nothing of it reaches the player's store.
    auto& prefs = engine.setService(std::make_unique<PreferenceStore>(engine.log(), ""));
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    SceneManager& scenes = engine.scenes();
    int written = 0;
    for (const BuildEntry& entry : std::vector<BuildEntry>(scenes.buildList())) {
        if (!isTrackScene(entry)) continue;
        if (std::string error = scenes.loadNow(entry.name); !error.empty()) {
            std::fprintf(stderr, "velox thumbnails: %s\n", error.c_str());
            return 1;
        }
        Scene& scene = scenes.active();
        Object* pathObject = scene.find("Track_Path");
        const TrackPath* path = pathObject ? pathObject->getComponent<TrackPath>() : nullptr;
        if (!path || path->waypointCount() < 2) {
            std::fprintf(stderr, "velox thumbnails: %s: no \"Track_Path\" to frame\n", entry.file.c_str());
            return 1;
        }
        Object& camera = scene.createObject("Thumbnail Camera");
        auto& lens = camera.addComponent<Camera>();
        lens.setFieldOfView(45);
        lens.setClipPlanes(0.5f, 2000);
        placeOverview(camera, *path);
        pushTheHazeBack(scene, camera, *path);

        for (int i = 0; i < kSettleFrames; ++i) {
            clearTheView(scene, camera);
            engine.runFrame(engine.clock().fixedDeltaTime());
        }
        const std::string file = "pictures/" + lowerCase(entry.name) + ".png";
        const std::string out = scenes.content().resolve(file);
        platform.renderer->requestScreenshot(out);
        Renderer::ScreenshotState state = Renderer::ScreenshotState::Pending;
        for (int i = 0; i < kMaxShotFrames && state == Renderer::ScreenshotState::Pending; ++i) {
            clearTheView(scene, camera);
            engine.runFrame(engine.clock().fixedDeltaTime());
            state = platform.renderer->screenshotState();
        }
        if (state != Renderer::ScreenshotState::Written) {
            std::fprintf(stderr, "velox thumbnails: could not write %s: %s\n", out.c_str(), platform.renderer->screenshotError().c_str());
            return 1;
        }
        std::printf("%s\n", out.c_str());
        ++written;
    }
    if (written == 0) {
        std::fprintf(stderr, "velox thumbnails: the build list has no track scenes\n");
        return 1;
    }
    return 0;
}

} // namespace velox
