/*
 * Hands the game's own data assets and components to the engine's type registry, in one function
 * that makes one call per type. Assets go through addAsset and components through addComponent,
 * with the type passed as the template argument. The calls are grouped by area, largely following
 * the folders of the included headers. A new type needs both its header above and a call in the
 * fitting group.
 */
#include "app/register_game.h"

#include "engine/data/type_registry.h"
#include "frontend/ad_calls.h"
#include "frontend/audio_manager.h"
#include "frontend/car_selection.h"
#include "frontend/init_page.h"
#include "frontend/load_a_scene.h"
#include "frontend/main_menu.h"
#include "frontend/main_menu_init.h"
#include "frontend/main_menu_manage_chooses.h"
#include "frontend/manage_audio.h"
#include "frontend/menu_manager.h"
#include "frontend/pivot_car_selection.h"
#include "frontend/privacy_policy.h"
#include "frontend/simple_rotation.h"
#include "frontend/toggle_sound_manager.h"
#include "frontend/track_selection.h"
#include "frontend/ui_buttons.h"
#include "frontend/update_car_setting_in_ui.h"
#include "frontend/fps_display.h"
#include "frontend/quality_selector.h"
#include "frontend/select_a_sprite.h"
#include "frontend/simple_scale.h"
#include "input/check_for_inputs.h"
#include "input/controls_page.h"
#include "input/default_inputs_values.h"
#include "input/mobile_buttons.h"
#include "input/mobile_init_after_pause.h"
#include "input/setup_default_inputs.h"
#include "input/setup_inputs.h"
#include "input/move_with_touch_controls.h"
#include "input/show_with_touch_controls.h"
#include "race/best_lap_display.h"
#include "race/cam_follow.h"
#include "race/chase_camera_guard.h"
#include "race/countdown.h"
#include "race/countdown_view.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "race/minimap.h"
#include "race/speedometer.h"
#include "race/time_result.h"
#include "race/letter_wheel.h"
#include "race/pause_manager.h"
#include "race/track_builder.h"
#include "vehicle/car_ai.h"
#include "vehicle/car_controller.h"
#include "vehicle/car_path_follow.h"
#include "vehicle/check_car_on_his_back.h"
#include "vehicle/check_other_car_collision.h"
#include "vehicle/difficulty_manager.h"
#include "vehicle/init_mobile_inputs.h"
#include "vehicle/inventory_car.h"
#include "vehicle/inventory_global_prefs.h"
#include "vehicle/triggers_ai.h"

// Sits outside the velox namespace, so the registry is named with its namespace while the game
// types are not. The registry is taken by reference and filled in place; nothing is returned.
void registerGameTypes(velox::TypeRegistry& types) {
    // Data assets
    types.addAsset<InventoryCar>();
    types.addAsset<InventoryGlobalPrefs>();
    // An asset although its header lies with the input code; the input components are registered
    // further down.
    types.addAsset<DefaultInputsValues>();
    // Race scene
    types.addComponent<Game_Manager>();
    types.addComponent<LapCounter>();
    types.addComponent<Countdown>();
    types.addComponent<Cam_Follow>();
    types.addComponent<ChaseCameraGuard>();
    // The race command looks for this component in the active scene when --name is given, and
    // refuses the name if the track has none.
    types.addComponent<LeaderboardSystem>();
    types.addComponent<TimeResult>();
    types.addComponent<PauseManager>();
    types.addComponent<LetterWheel>();
    types.addComponent<TrackBuilder>();
    // Race HUD
    types.addComponent<CountdownView>();
    // The types of this group come from the same race folder as those above; only the grouping
    // here sets them apart.
    types.addComponent<BestLapDisplay>();
    types.addComponent<Speedometer>();
    types.addComponent<Minimap>();
    // Vehicles
    types.addComponent<CarController>();
    types.addComponent<CarAI>();
    types.addComponent<CarPathFollow>();
    types.addComponent<CheckOtherCarCollision>();
    types.addComponent<CheckCarOnHisBack>();
    types.addComponent<TriggersAI>();
    types.addComponent<DifficultyManager>();
    // Grouped with the vehicles because its header is in the vehicle folder, unlike the other
    // mobile types, which follow under input.
    types.addComponent<InitMobileInputs>();
    // Input
    types.addComponent<SetupDefaultInputs>();
    types.addComponent<MobileButtons>();
    types.addComponent<MobileInitAfterPause>();
    types.addComponent<MoveWithTouchControls>();
    types.addComponent<ShowWithTouchControls>();
    types.addComponent<CheckForInputs>();
    // A separate class from SetupDefaultInputs above; both need their own call.
    types.addComponent<SetupInputs>();
    types.addComponent<ControlsPage>();
    // Front end
    types.addComponent<Menu_Manager>();
    types.addComponent<AdCalls>();
    types.addComponent<PrivacyPolicy>();
    types.addComponent<InitPage>();
    types.addComponent<MainMenu>();
    types.addComponent<MainMenuInit>();
    types.addComponent<MainMenuManageChooses>();
    types.addComponent<CarSelection>();
    // The class name starts with a small letter, and the template argument must match that
    // spelling exactly.
    types.addComponent<pivotCarSelection>();
    types.addComponent<UpdateCarSettingInUI>();
    types.addComponent<UIButtons>();
    types.addComponent<TrackSelection>();
    types.addComponent<LoadAScene>();
    types.addComponent<SimpleRotation>();
    types.addComponent<AudioManager>();
    types.addComponent<ToggleSoundManager>();
    types.addComponent<QualitySelector>();
    types.addComponent<SimpleScale>();
    types.addComponent<SelectASprite>();
    types.addComponent<FPSDisplay>();
    // Not a repeat of AudioManager: the two are different classes with headers of their own.
    types.addComponent<ManageAudio>();
}
