#pragma once

#include "frontend/_list_of_menu_gameobject.h"

#include <vector>

/// Authoring data of the page switcher: the objects of one page.
class _List_gameObjectsByPage {
public:
    std::vector<_ListOfMenuGameobject> listOfMenuGameobject;

    static void describe(velox::Describe& d);
};
