/*
 * Switches the menu between canvas pages, with CurrentPage as the index of the page to hide next.
 * A request by number, canvas group or object finds its target, looks up the old page before
 * CurrentPage changes, and hands both to run. That starts a routine or, while routines cannot
 * start yet, switches directly; both ways end in switchPages. Requests by canvas group or object
 * also pass through advertHook, while requests by number open the page without asking for an
 * advert.
 */
#include "frontend/menu_manager.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/canvas_group.h"
#include "frontend/ad_calls.h"

namespace {

constexpr const char* kSwitchRoutine = "MoveToPosition";

void hidePage(velox::CanvasGroup& page) {
    page.interactable = false;
    page.blocksRaycasts = false;
    page.alpha = 0;
    page.object().setActive(false);
}

void showPage(velox::CanvasGroup& page) {
    page.object().setActive(true);
    page.blocksRaycasts = true;
    page.alpha = 1;
    page.interactable = true;
}

} // namespace

void Menu_Manager::describe(velox::Describe& d) {
    d.field("b_Coutine", &Menu_Manager::b_Coutine);
    d.field("List_GroupCanvas", &Menu_Manager::List_GroupCanvas);
    d.field("CurrentPage", &Menu_Manager::CurrentPage);
    d.field("b_MoreOptions", &Menu_Manager::b_MoreOptions);
    d.field("b_DesktopOrMobile", &Menu_Manager::b_DesktopOrMobile);
    d.field("listOfMenuGameobject", &Menu_Manager::listOfMenuGameobject);
    d.field("list_gameObjectByPage", &Menu_Manager::list_gameObjectByPage);
    d.operation("GoToOtherPageWithHisNumber", &Menu_Manager::GoToOtherPageWithHisNumber);
    // The cast picks the overload that takes an object, since the bare name is ambiguous.
    d.operation("GoToOtherPage", static_cast<void (Menu_Manager::*)(velox::Object*)>(&Menu_Manager::GoToOtherPage));
}

void Menu_Manager::onStart() {
    for (std::size_t i = 0; i < List_GroupCanvas.size(); ++i) {
        // The first active page in list order wins, which also picks up a page opened during the
        // scene's creation. With none active, CurrentPage keeps its value.
        if (List_GroupCanvas[i] && List_GroupCanvas[i]->object().activeSelf()) {
            CurrentPage = static_cast<int>(i);
            return;
        }
    }
}

int Menu_Manager::indexOf(const velox::CanvasGroup* page) const {
    for (std::size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (List_GroupCanvas[i] == page) return static_cast<int>(i);
    return -1;
}

velox::CanvasGroup* Menu_Manager::pageAt(int number) const {
    // An index out of range gives null instead of a bad access. For the old page this means that
    // nothing is hidden and the new page still opens.
    if (number < 0 || number >= static_cast<int>(List_GroupCanvas.size())) return nullptr;
    return List_GroupCanvas[number];
}

void Menu_Manager::GoToOtherPage(velox::CanvasGroup* newCanvas) {
    if (b_Coutine) return;
    if (!newCanvas) {
        // A button bound to nothing would otherwise hide the page and show none.
        engine()->log().warning("Velox Creator : {} was asked for a page that is not a canvas group", object().name());
        return;
    }
    velox::CanvasGroup* oldCanvas = pageAt(CurrentPage);
    velox::Routine routine = MoveToPosition(oldCanvas, newCanvas);
    advertHook(newCanvas->object().name());
    if (const int index = indexOf(newCanvas); index >= 0) CurrentPage = index;
    run(std::move(routine), oldCanvas, newCanvas);
}

void Menu_Manager::GoToOtherPage(velox::Object* newCanvas) {
    GoToOtherPage(newCanvas ? newCanvas->getComponent<velox::CanvasGroup>() : nullptr);
}

void Menu_Manager::GoToOtherPageWithHisNumber(int newCanvasNumber) {
    if (b_Coutine) return;
    velox::CanvasGroup* newCanvas = pageAt(newCanvasNumber);
    if (!newCanvas) {
        // Callers use fixed page numbers; a scene that lacks one keeps its page.
        engine()->log().warning("Velox Creator : {} has no page {}", object().name(), newCanvasNumber);
        return;
    }
    velox::CanvasGroup* oldCanvas = pageAt(CurrentPage);
    velox::Routine routine = MoveToPosition(oldCanvas, newCanvas);
    // The first match counts: if one canvas is listed at 0 and 2, asking for 2 leaves CurrentPage
    // at 0.
    CurrentPage = indexOf(newCanvas);
    run(std::move(routine), oldCanvas, newCanvas);
}

velox::Routine Menu_Manager::MoveToPosition(velox::CanvasGroup* G_canvas_01, velox::CanvasGroup* G_canvas_02) {
    // The whole switch happens in the first step, inside the call that starts it.
    switchPages(G_canvas_01, G_canvas_02);
    co_await velox::nextFrame();
}

void Menu_Manager::switchPages(velox::CanvasGroup* from, velox::CanvasGroup* to) {
    // While this is set, the GoToOtherPage methods return at once, so a request made as pages turn
    // on or off cannot start a second switch inside this one. It is cleared before the call
    // returns.
    b_Coutine = true;
    // Hiding comes before showing so that a request for the page already open leaves it visible;
    // the other order would end with it hidden.
    if (from) hidePage(*from);
    if (to) showPage(*to);
    b_Coutine = false;
}

void Menu_Manager::run(velox::Routine routine, velox::CanvasGroup* from, velox::CanvasGroup* to) {
    Coroutine = kSwitchRoutine;
    // Only one branch may do the work: the routine carries out the same switch itself, and in the
    // other branch it is dropped without being started.
    if (isLive()) {
        startRoutine(Coroutine, std::move(routine));
    } else {
        // Asked during the scene's creation, before this switcher's own creation step:
        // routines cannot start yet, but the page must change all the same.
        switchPages(from, to);
    }
}

void Menu_Manager::advertHook(const std::string& pageName) {
    // The names are compared exactly, so renaming one of these page objects silently drops its
    // advert. Other pages leave before AdCalls is looked at, and so log nothing when it is absent.
    const bool interstitial = pageName == "Page_QuitGame" || pageName == "Page_Settings";
    const bool pellix = pageName == "Page_Hub" || pageName == "Page_CarSelection";
    if (!interstitial && !pellix) return;
    AdCalls* ads = AdCalls::instance;
    if (!ads) {
        // The scene opened an advert page before its advert caller started: the page
        // opens without an advert.
        engine()->log().info("Velox Creator : no AdCalls has started yet; {} opens without an advert", pageName);
        return;
    }
    if (interstitial) ads->VantorInterstitial();
    else ads->CallPellix();
}
