/*
 * Exercises the advert caller, the advertising service and the menu that asks for adverts. One
 * test keeps a single AdCalls::instance through a duplicate object and a scene swap, and another
 * reads back what the base service stores. The last one puts a counting service into the app, lets
 * the caller start it, then changes pages through Menu_Manager and reads the tally from the same
 * service.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "frontend/ad_calls.h"

#include <gtest/gtest.h>

namespace velox::test {
namespace {

TEST(AdCalls, FirstCallerSurvivesLoadsAndASecondOneGoes) {
    TestWorld world;
    registerGameTypes(world.engine.types());
    Object& first = world.create("AdCalls");
    auto& ads = first.addComponent<AdCalls>();
    world.stepFrames(1);
    EXPECT_EQ(AdCalls::instance, &ads);

    // The different name lets find tell below that this object was the one removed, not the first.
    Object& second = world.create("AdCalls_2");
    second.addComponent<AdCalls>();
    world.stepFrames(2);
    EXPECT_EQ(AdCalls::instance, &ads);
    EXPECT_EQ(world.engine.find("AdCalls_2"), nullptr);

    // A new scene replaces the old one whole; the advert caller stays.
    world.engine.scenes().setActive(std::make_unique<Scene>(world.engine, "Next"));
    world.stepFrames(1);
    // Comparing addresses shows that the original object survived, where a name alone could also
    // match a freshly made caller.
    EXPECT_EQ(world.engine.find("AdCalls"), &first);
    EXPECT_EQ(AdCalls::instance, &ads);
}

} // namespace
} // namespace velox::test

#include "engine/services/advertising_service.h"
#include "engine/ui/canvas_group.h"
#include "frontend/front_end_world.h"
#include "frontend/menu_manager.h"
#include "frontend/ui_buttons.h"

namespace velox::test {
namespace {

/// A service that counts every show it is asked for, ready or not.
class CountingAdverts : public AdvertisingService {
public:
    explicit CountingAdverts(bool ready) : m_ready(ready) {}
    bool isReady() const override { return m_ready; }
    // The tally goes into the inherited m_shown, so shownCount() reports it. Readiness is not
    // looked at here, so a caller that skips isReady() shows up as a count above zero.
    void show() override { ++m_shown; }

private:
    bool m_ready;
};

TEST(AdvertisingService, TheStandInNeverHasAnAdvertAndKeepsTheLatestConsent) {
    AdvertisingService ads;
    ads.initialize("game-7", true);
    EXPECT_TRUE(ads.initialized());
    EXPECT_EQ(ads.gameId(), "game-7");
    EXPECT_TRUE(ads.testMode());
    EXPECT_FALSE(ads.isReady());
    ads.show();
    EXPECT_EQ(ads.shownCount(), 0);
    ads.setConsentMetaData("gdpr", "consent", "false");
    ads.setConsentMetaData("ccpa", "consent", "true");
    // A second value for a category replaces the first in place: gdpr stays at index 0 and ccpa at
    // index 1, so the size is 2 and not 3.
    ads.setConsentMetaData("gdpr", "consent", "true");
    ASSERT_EQ(ads.consent().size(), 2u);
    EXPECT_EQ(ads.consent()[0].value, "true");
    EXPECT_EQ(ads.consent()[1].category, "ccpa");
}

TEST(AdCalls, StartsTheServiceAndShowsAdvertsOnlyOnTheSettingsAndQuitPages) {
    struct Case {
        const char* page;
        bool ready;
        int shown;
    };
    const Case cases[] = {{"Page_Settings", true, 1}, {"Page_QuitGame", true, 1}, {"Page_Settings", false, 0},
                          {"Page_Hub", true, 0},      {"Page_CarSelection", true, 0}, {"Page_Mode", true, 0}};
    for (const Case& c : cases) {
        FrontEndWorld w;
        w.app->setAdvertising(std::make_unique<CountingAdverts>(c.ready));
        Object& caller = w.world.create("AdCalls");
        // The object stays inactive until its id is set, because the caller hands that id to the
        // service when it starts.
        caller.setActive(false);
        caller.addComponent<AdCalls>().VantorId = "velox-test";
        caller.setActive(true);
        Object& canvas = w.widget("Canvas_MainMenu");
        auto& menu = canvas.addComponent<Menu_Manager>();
        Object& start = w.widget("Page_Start", &canvas);
        Object& target = w.widget(c.page, &canvas);
        // The list order gives the page numbers used below: 0 is the start page, 1 the page under
        // test.
        menu.List_GroupCanvas = {&start.addComponent<CanvasGroup>(), &target.addComponent<CanvasGroup>()};
        target.setActive(false);
        w.world.stepFrames(1);
        EXPECT_TRUE(w.app->advertising().initialized());
        EXPECT_EQ(w.app->advertising().gameId(), "velox-test");
        EXPECT_FALSE(w.app->advertising().testMode());

        menu.GoToOtherPage(&target);
        EXPECT_TRUE(target.activeSelf()) << c.page << ": the page opens either way";
        // This opens the target a second time, by number. The expected total for a ready settings
        // page is still 1, so this route adds no advert.
        menu.GoToOtherPageWithHisNumber(0);
        menu.GoToOtherPageWithHisNumber(1);
        EXPECT_EQ(w.app->advertising().shownCount(), c.shown) << c.page << (c.ready ? " ready" : " not ready");
    }
}

} // namespace
} // namespace velox::test
