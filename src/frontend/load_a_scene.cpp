/*
 * Turns two bindable operations into background scene loads, by build index or by the running
 * scene's name. Each starts a routine that requests the load, passes it to one shared helper and
 * ends without waiting for the load to finish.
 */
#include "frontend/load_a_scene.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"

namespace {

/// Starts a background load that takes over as soon as it is complete.
void loadThenActivate(const std::shared_ptr<velox::SceneLoadOperation>& op) {
    op->setAllowSceneActivation(false);
    if (!op->isDone()) op->setAllowSceneActivation(true);
}

} // namespace

void LoadAScene::describe(velox::Describe& d) {
    d.operation("LoadASceneWithThisNumber", &LoadAScene::LoadASceneWithThisNumber);
    d.operation("ReloadAScene", &LoadAScene::ReloadAScene);
}

void LoadAScene::LoadASceneWithThisNumber(int value) { startRoutine("E_Load_LCD_With_Int", E_Load_LCD_With_Int(value)); }

void LoadAScene::ReloadAScene() { startRoutine("E_Load_LCD", E_Load_LCD(engine()->activeScene().name())); }

// The name is taken by value so that the routine's own frame holds it; a reference could outlive
// the string passed by ReloadAScene. With nothing awaited, co_return is what makes the body a
// coroutine.
velox::Routine LoadAScene::E_Load_LCD(std::string value) {
    loadThenActivate(engine()->scenes().loadSceneAsync(value));
    co_return;
}

velox::Routine LoadAScene::E_Load_LCD_With_Int(int value) {
    loadThenActivate(engine()->scenes().loadSceneAsync(value));
    co_return;
}
