#pragma once

#include "common/flag.h"
#include "engine/core/behaviour.h"
#include "engine/core/routine.h"
#include "frontend/_list_game_objects_by_page.h"
#include "frontend/_list_of_menu_gameobject.h"

#include <string>
#include <vector>

namespace velox {
class CanvasGroup;
class Object;
} // namespace velox

/// The page switcher of a menu canvas: a stack of pages (canvas groups) of which one is
/// shown. Code switches by page number, menu buttons by handing over the page.
class Menu_Manager : public velox::Behaviour {
    VELOX_COMPONENT(Menu_Manager)
public:
    /// Name of the page-switch routine last started.
    std::string Coroutine;
    /// True while a page switch is being carried out; a switch asked for meanwhile is dropped.
    bool b_Coutine = false;
    /// The pages, by page number.
    std::vector<velox::CanvasGroup*> List_GroupCanvas;
    /// Number of the page shown.
    int CurrentPage = 0;
    std::vector<Flag> b_MoreOptions;
    bool b_DesktopOrMobile = true;
    std::vector<_ListOfMenuGameobject> listOfMenuGameobject;
    std::vector<_List_gameObjectsByPage> list_gameObjectByPage;

    /// Takes as current page the first page whose object is active.
    void onStart() override;

    /// Shows page number `newCanvasNumber` (code only; no advert).
    void GoToOtherPageWithHisNumber(int newCanvasNumber);
    /// Shows the given page (menu buttons). Some pages ask for an advert.
    void GoToOtherPage(velox::CanvasGroup* newCanvas);
    /// The same for a button bound with the page's object.
    void GoToOtherPage(velox::Object* newCanvas);
    /// The switch routine from one page to another; all its work is in its first step.
    velox::Routine MoveToPosition(velox::CanvasGroup* G_canvas_01, velox::CanvasGroup* G_canvas_02);

private:
    void advertHook(const std::string& pageName);
    void switchPages(velox::CanvasGroup* from, velox::CanvasGroup* to);
    /// Starts the switch routine, or does its work at once when routines cannot run yet.
    void run(velox::Routine routine, velox::CanvasGroup* from, velox::CanvasGroup* to);
    int indexOf(const velox::CanvasGroup* page) const;
    /// The page of that number, nullptr when there is none.
    velox::CanvasGroup* pageAt(int number) const;
};
