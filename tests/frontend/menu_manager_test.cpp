/*
 * Checks page switching on small canvases built in code, without the front end's fixture or any
 * scene file. A test chooses which pages start active, steps one frame so that the menu settles
 * its current page, then asks for a switch and looks at the pages at once. A page counts as shown
 * or hidden only if its active state, alpha and input flags agree. The last test follows the log
 * for pages that involve adverts while no advert caller exists.
 */
#include "support/test_world.h"

#include "app/register_game.h"
#include "engine/core/scene.h"
#include "engine/data/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "frontend/ad_calls.h"
#include "frontend/menu_manager.h"

#include <gtest/gtest.h>

#include <memory>

namespace velox::test {
namespace {

/// A canvas with `count` pages named Page_0…; `shown` lists the pages active at start.
struct MenuScene {
    // `names` may be shorter than `count`: pages without a given name fall back to Page_ and their
    // index.
    explicit MenuScene(int count, std::initializer_list<int> shown, std::vector<std::string> names = {}) {
        registerGameTypes(world.engine.types());
        auto scene = std::make_unique<Scene>(world.engine, "Menu");
        Object& canvas = scene->createObject("Canvas_MainMenu");
        menu = &canvas.addComponent<Menu_Manager>();
        for (int i = 0; i < count; ++i) {
            const std::string name = i < static_cast<int>(names.size()) ? names[i] : "Page_" + std::to_string(i);
            Object& page = scene->createObject(name, &canvas.transform());
            auto& group = page.addComponent<CanvasGroup>();
            menu->List_GroupCanvas.push_back(&group);
            const bool active = std::find(shown.begin(), shown.end(), i) != shown.end();
            page.setActive(active);
            // Only the alpha follows the active state here. The input flags keep their defaults,
            // so a hidden page passes expectHidden() only after a switch has really cleared them.
            group.alpha = active ? 1.f : 0.f;
        }
        // The scene is complete before the engine takes ownership. Moving the pointer does not
        // move the scene itself, so `menu` stays valid.
        world.engine.scenes().setActive(std::move(scene));
    }
    CanvasGroup& page(int i) { return *menu->List_GroupCanvas[i]; }
    void expectShown(int i) {
        EXPECT_TRUE(page(i).object().activeSelf()) << "page " << i;
        EXPECT_FLOAT_EQ(page(i).alpha, 1.f);
        EXPECT_TRUE(page(i).interactable);
        EXPECT_TRUE(page(i).blocksRaycasts);
    }
    void expectHidden(int i) {
        EXPECT_FALSE(page(i).object().activeSelf()) << "page " << i;
        EXPECT_FLOAT_EQ(page(i).alpha, 0.f);
        EXPECT_FALSE(page(i).interactable);
        EXPECT_FALSE(page(i).blocksRaycasts);
    }

    TestWorld world;
    Menu_Manager* menu = nullptr;
};

TEST(MenuManager, SwitchByNumberIsCompleteWhenTheCallReturns) {
    MenuScene m(3, {0});
    m.world.stepFrames(1);
    // No frame is stepped after this call, so a switch spread over several frames would fail here.
    m.menu->GoToOtherPageWithHisNumber(2);
    m.expectHidden(0);
    m.expectShown(2);
    EXPECT_EQ(m.menu->CurrentPage, 2);
    EXPECT_FALSE(m.menu->b_Coutine);
}

TEST(MenuManager, SwitchToTheShownPageLeavesItShown) {
    MenuScene m(3, {1});
    m.world.stepFrames(1);
    ASSERT_EQ(m.menu->CurrentPage, 1);
    // The page is both the one to hide and the one to show. Showing must have the last word, or
    // the menu would end with no page.
    m.menu->GoToOtherPage(&m.page(1));
    m.expectShown(1);
    EXPECT_EQ(m.menu->CurrentPage, 1);
}

TEST(MenuManager, FirstFrameTakesTheLowestActivePageAsCurrent) {
    // The active pages are given as 3 and 1 to show that the position in the list decides, not the
    // order of the request.
    MenuScene m(4, {3, 1});
    m.world.stepFrames(1);
    EXPECT_EQ(m.menu->CurrentPage, 1);
}

TEST(MenuManager, FirstFrameWithNoActivePageKeepsTheCurrentPage) {
    MenuScene m(3, {});
    // Set before the first frame and different from 0, so a fallback to the first page would be
    // noticed.
    m.menu->CurrentPage = 2;
    m.world.stepFrames(1);
    EXPECT_EQ(m.menu->CurrentPage, 2);
}

TEST(MenuManager, SwitchRequestedDuringASwitchIsDropped) {
    MenuScene m(3, {0});
    m.world.stepFrames(1);
    // Sets the busy flag by hand, since a normal switch has already cleared it when the call
    // returns. Both ways of switching must respect it, and the requests are dropped, not queued.
    m.menu->b_Coutine = true;
    m.menu->GoToOtherPageWithHisNumber(2);
    m.menu->GoToOtherPage(&m.page(1));
    m.expectShown(0);
    EXPECT_EQ(m.menu->CurrentPage, 0);
}

// A page missing from the list can still be opened, but it has no index, so CurrentPage stays at 0
// although page 0 is now hidden.
TEST(MenuManager, PageOutsideTheListSwitchesButKeepsTheNumber) {
    MenuScene m(2, {0});
    Object& loose = m.world.scene().createObject("Loose");
    auto& group = loose.addComponent<CanvasGroup>();
    m.world.stepFrames(1);
    m.menu->GoToOtherPage(&group);
    m.expectHidden(0);
    EXPECT_TRUE(loose.activeSelf());
    EXPECT_EQ(m.menu->CurrentPage, 0);
}

TEST(MenuManager, InvalidPageNumberChangesNothing) {
    MenuScene m(2, {0});
    m.world.stepFrames(1);
    // With two pages the valid numbers are 0 and 1, so 5 and -1 cover both sides of the range.
    m.menu->GoToOtherPageWithHisNumber(5);
    m.menu->GoToOtherPageWithHisNumber(-1);
    m.expectShown(0);
    EXPECT_EQ(m.menu->CurrentPage, 0);
}

TEST(MenuManager, ButtonBindingWithThePageObjectSwitches) {
    MenuScene m(3, {0});
    m.world.stepFrames(1);
    const TypeInfo* info = m.world.engine.types().find("Menu_Manager");
    ASSERT_NE(info, nullptr);
    const OperationInfo* op = info->operation("GoToOtherPage");
    ASSERT_NE(op, nullptr);
    // Calls the operation by its registered name, as a button does, and passes the page's Object
    // where the direct call takes a CanvasGroup.
    op->invoke(*m.menu, OpArg(&m.page(2).object()));
    m.expectShown(2);
    EXPECT_EQ(m.menu->CurrentPage, 2);
}

TEST(MenuManager, AnAdvertPageBeforeAnyAdvertCallerOpensWithOneLogLine) {
    struct Case {
        const char* page;
        bool logged;
    };
    const Case cases[] = {{"Page_Settings", true}, {"Page_QuitGame", true}, {"Page_Hub", true}, {"Page_CarSelection", true},
                          {"Page_Mode", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The log line depends on there being no advert caller. The instance is shared by the
        // whole process, so one left behind by another test would spoil the count.
        ASSERT_EQ(AdCalls::instance, nullptr);
        MenuScene m(2, {0}, {"Page_Start", c.page});
        m.world.stepFrames(1);
        // Drops the lines logged during setup and the first frame, so only those of the switch are
        // counted.
        m.world.logLines.clear();
        m.menu->GoToOtherPage(&m.page(1));
        m.expectShown(1);
        EXPECT_EQ(m.menu->CurrentPage, 1);
        int lines = 0;
        // The comparison adds 1 for each line with the phrase and 0 for others. An exact count
        // also catches a message logged twice.
        for (const std::string& l : m.world.logLines) lines += l.find("no AdCalls") != std::string::npos;
        EXPECT_EQ(lines, c.logged ? 1 : 0);
    }
}

} // namespace
} // namespace velox::test
