#include "app/thumbnails_command.h"

#include "app/app_options.h"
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

/// A camera low beside the road in front of the grid, looking back at the cars on the
/// start straight, the way a photographer crouched at the kerb would frame the start.
/// Without cars it frames the start of the path.
void placeLowView(Object& camera, const TrackPath& path, Scene& scene) {
    glm::vec3 grid(0.f);
    const std::vector<Object*> cars = scene.findAll("Car");
    for (const Object* car : cars) grid += car->transform().position() / static_cast<float>(cars.size());
    if (cars.empty()) grid = path.positionAt(0.f);
    const glm::vec3 ahead = path.routePoint(0.f).direction;
    const glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), ahead) + glm::vec3(1e-4f, 0, 0));
    camera.transform().setPosition(grid + ahead * 21.f + side * 2.5f + glm::vec3(0, 1.3f, 0));
    camera.transform().lookAt(grid + glm::vec3(0, 0.9f, 0));
}

/// The overview needs only the path.
void placeOverviewOf(Object& camera, const TrackPath& path, Scene&) { placeOverview(camera, path); }

struct Shot {
    std::string (*file)(const std::string& sceneName);
    void (*place)(Object& camera, const TrackPath& path, Scene& scene);
    float fieldOfView;
};
const Shot kShots[] = {{trackPreviewFile, placeOverviewOf, 45.f}, {trackBackgroundFile, placeLowView, 55.f}};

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

std::string trackPreviewFile(const std::string& sceneName) { return "pictures/" + lowerCase(sceneName) + "_preview.png"; }

std::string trackBackgroundFile(const std::string& sceneName) {
    return "pictures/" + lowerCase(sceneName) + "_background.png";
}

std::string parseThumbnailOptions(const std::vector<std::string>& args, ThumbnailOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name;
        if (args[i] == "--track" && i + 1 < args.size()) name = args[++i];
        else if (args[i].rfind("--track=", 0) == 0) name = args[i].substr(8);
        else if (args[i] == "--track") return "option '--track' needs a track name";
        else return "unknown option '" + args[i] + "'";
        if (name.empty()) return "option '--track' needs a track name, not an empty one";
        out.tracks.push_back(lowerCase(name));
    }
    return {};
}

namespace {

/// Renders one picture of the loaded track into `out` once the grid has settled, from a
/// camera the shot places then; "" or the problem.
std::string shoot(Engine& engine, Platform& platform, Scene& scene, const TrackPath& path, const Shot& shot, const std::string& out) {
    Object& camera = scene.createObject("Thumbnail Camera");
    auto& lens = camera.addComponent<Camera>();
    lens.setFieldOfView(shot.fieldOfView);
    lens.setClipPlanes(0.3f, 2000);
    for (int i = 0; i < kSettleFrames; ++i) {
        clearTheView(scene, camera);
        engine.runFrame(engine.clock().fixedDeltaTime());
    }
    shot.place(camera, path, scene);
    pushTheHazeBack(scene, camera, path);
    platform.renderer->requestScreenshot(out);
    Renderer::ScreenshotState state = Renderer::ScreenshotState::Pending;
    for (int i = 0; i < kMaxShotFrames && state == Renderer::ScreenshotState::Pending; ++i) {
        clearTheView(scene, camera);
        engine.runFrame(engine.clock().fixedDeltaTime());
        state = platform.renderer->screenshotState();
    }
    if (state != Renderer::ScreenshotState::Written) return "could not write " + out + ": " + platform.renderer->screenshotError();
    return {};
}

} // namespace

int runThumbnailsCommand(Engine& engine, const AppOptions& options, Platform& platform) {
    const std::string command = "velox " + options.command;
    ThumbnailOptions chosen;
    if (std::string error = parseThumbnailOptions(options.rest, chosen); !error.empty()) {
        std::fprintf(stderr, "%s: %s\nTry 'velox --help'.\n", command.c_str(), error.c_str());
        return 1;
    }
    if (!platform.window || !platform.renderer) {
        std::fprintf(stderr, "%s: needs a window; without a display run it under Xvfb: xvfb-run -a velox %s\n", command.c_str(),
                     options.command.c_str());
        return 1;
    }
    SceneManager& scenes = engine.scenes();
    std::vector<BuildEntry> tracks;
    for (const BuildEntry& entry : scenes.buildList())
        if (isTrackScene(entry)) tracks.push_back(entry);
    for (const std::string& wanted : chosen.tracks)
        if (std::none_of(tracks.begin(), tracks.end(), [&](const BuildEntry& e) { return lowerCase(e.name) == wanted; })) {
            std::fprintf(stderr, "%s: the build list has no track '%s'\n", command.c_str(), wanted.c_str());
            return 1;
        }
    if (!chosen.tracks.empty())
        std::erase_if(tracks, [&](const BuildEntry& e) {
            return std::find(chosen.tracks.begin(), chosen.tracks.end(), lowerCase(e.name)) == chosen.tracks.end();
        });
    if (tracks.empty()) {
        std::fprintf(stderr, "%s: the build list has no track scenes\n", command.c_str());
        return 1;
    }
    // The tracks run a few frames of a race, a full Arcade grid, in a store of their own:
    // nothing of it reaches the player's store.
    auto& prefs = engine.setService(std::make_unique<PreferenceStore>(engine.log(), ""));
    prefs.setString(PrefKeys::Which_GameMode, PrefKeys::ModeArcade);
    prefs.setInt(PrefKeys::HowManyPlayers, 1);
    for (const BuildEntry& entry : tracks) {
        // Each picture from a freshly loaded track: the grid stands where it starts.
        for (const Shot& shot : kShots) {
            if (std::string error = scenes.loadNow(entry.name); !error.empty()) {
                std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
                return 1;
            }
            Scene& scene = scenes.active();
            Object* pathObject = scene.find("Track_Path");
            const TrackPath* path = pathObject ? pathObject->getComponent<TrackPath>() : nullptr;
            if (!path || path->waypointCount() < 2) {
                std::fprintf(stderr, "%s: %s: no \"Track_Path\" to frame\n", command.c_str(), entry.file.c_str());
                return 1;
            }
            const std::string out = scenes.content().resolve(shot.file(entry.name));
            if (std::string error = shoot(engine, platform, scene, *path, shot, out); !error.empty()) {
                std::fprintf(stderr, "%s: %s\n", command.c_str(), error.c_str());
                return 1;
            }
            std::printf("%s\n", out.c_str());
        }
    }
    return 0;
}

} // namespace velox
