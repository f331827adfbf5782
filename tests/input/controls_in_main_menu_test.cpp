// The controls page in the main menu: opened from the settings page, left back to it,
// and the cars of the scene take the bindings changed on the way.
#include "input/controls_world.h"

#include "vehicle/car_controller.h"

namespace velox::test {
namespace {

// Loads the main menu scene, opens the controls page through the button on its settings page,
// rebinds player 1's accelerate key and leaves again. A car placed in the same scene shows when
// the new binding takes effect: on leaving, as the settings page and its focus come back.
TEST(ControlsInTheMainMenu, OpensFromTheSettingsAndLeavingGivesTheCarsTheNewBindings) {
    ControlsWorld w;
    ASSERT_EQ(w.world.engine.scenes().loadFileNow("scenes/main_menu.json", "MainMenu"), "");
    w.step(3);
    std::string error;
    const Object* tmpl = w.world.engine.scenes().content().loadTemplate("templates/cars/velox_comet.json", error);
    ASSERT_NE(tmpl, nullptr) << error;
    CarController& car = *w.world.scene().instantiate(*tmpl, glm::vec3(0, -50, 0), glm::quat(1, 0, 0, 0)).getComponent<CarController>();
    car.playerNumber = 1;
    w.step();

    // ControlsWorld::open() is not used here, so the pointers it would set are filled by hand;
    // select() and selectedName() dereference events.
    w.events = w.object("EventSystem")->getComponent<EventSystem>();
    w.object("Canvas_MainMenu/Page_Settings/Controls/Btn_Controls")->getComponent<Button>()->invokeClick();
    w.step(2);
    w.page = w.object("Canvas_MainMenu/Page_Controls")->getComponent<ControlsPage>();
    w.setup = w.object("Canvas_MainMenu/Page_Controls")->getComponent<SetupInputs>();
    ASSERT_TRUE(w.object("Canvas_MainMenu/Page_Controls")->activeInHierarchy());
    EXPECT_FALSE(w.object("Canvas_MainMenu/Page_Settings")->activeInHierarchy());
    EXPECT_EQ(w.selectedName(), "Btn_Left_J1");

    w.select("Btn_Acceleration_J1");
    // Return starts the capture on the selected row, and the next key, W, becomes its binding.
    w.tap(Key::Return);
    w.tap(keyCodeFromName("W"));
    EXPECT_EQ(car.key_Up, Key::UpArrow) << "the car keeps its bindings while the page is open";
    // No capture is running any more, so Escape leaves the page instead of cancelling.
    w.tap(Key::Escape);
    EXPECT_EQ(car.key_Up, keyCodeFromName("W"));
    EXPECT_FALSE(w.object("Canvas_MainMenu/Page_Controls")->activeInHierarchy());
    EXPECT_TRUE(w.object("Canvas_MainMenu/Page_Settings")->activeInHierarchy());
    EXPECT_EQ(w.selectedName(), "Btn_Controls");
}

} // namespace
} // namespace velox::test
