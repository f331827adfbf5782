// Every menu page shares one look, so a pad player reads each of them the same way: every
// widget they can move to shows when it has the focus (a brighter face and the amber
// outline), in the menus and in the race's own pages of every track.
#include "frontend/front_end_world.h"

#include "engine/core/object.h"
#include "engine/ui/selectable.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace velox::test {
namespace {

const glm::vec4 kAmber(1.0f, 0.54f, 0.12f, 1.f);

/// The widgets of a scene file, under `under` when given (inactive ones too).
std::vector<const Selectable*> widgetsOf(FrontEndWorld& w, const std::string& file, const std::string& under) {
    EXPECT_EQ(w.world.engine.scenes().loadFileNow(file, "Look"), "") << file;
    std::vector<Selectable*> all;
    for (Object* root : w.world.engine.scenes().active().roots()) root->getComponentsInChildren(all, true);
    std::vector<const Selectable*> out;
    for (const Selectable* s : all) {
        std::string path;
        for (const Transform* t = &s->object().transform(); t; t = t->parent()) path = t->object().name() + "/" + path;
        if (path.find(under) != std::string::npos) out.push_back(s);
    }
    return out;
}

TEST(MenuLook, EveryWidgetAPlayerCanFocusShowsItsFocus) {
    struct Where {
        std::string file;
        std::string under; // "" for the whole scene
    };
    std::vector<Where> places = {{"scenes/consent.json", ""}, {"scenes/main_menu.json", ""}, {"scenes/controls.json", ""}};
    // The race's pause, results and name entry pages, in every track scene there is.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(VELOX_TEST_CONTENT_DIR) / "scenes/tracks"))
        for (const char* page : {"Page_Pause/", "Page_Results/", "Page_NameEntry/"})
            places.push_back({"scenes/tracks/" + e.path().filename().string(), page});
    for (const Where& where : places) {
        // A track scene made before the look was set: python3 tools/menus/race_pages.py restyles it.
        SCOPED_TRACE(where.file + " " + where.under + " (menu scenes: tools/menus/make_menus.py; race pages: tools/menus/race_pages.py)");
        FrontEndWorld w;
        const auto widgets = widgetsOf(w, where.file, where.under);
        EXPECT_FALSE(widgets.empty());
        for (const Selectable* s : widgets) {
            SCOPED_TRACE(s->object().name());
            EXPECT_GT(s->focusOutlineWidth, 0.f) << "no outline when focused";
            EXPECT_EQ(s->focusOutlineColour, kAmber) << "the outline is not the accent";
            EXPECT_GE(s->focusScale, 1.f);
            EXPECT_NE(s->selectedColour, s->normalColour) << "the focused face looks like the resting one";
            EXPECT_EQ(s->selectedColour, s->highlightedColour) << "pad and mouse focus look different";
        }
    }
}

} // namespace
} // namespace velox::test
