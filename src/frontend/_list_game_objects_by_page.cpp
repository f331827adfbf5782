/*
 * Describes a page's list of menu objects under its member name.
 */
#include "frontend/_list_game_objects_by_page.h"

#include "engine/data/describe.h"

void _List_gameObjectsByPage::describe(velox::Describe& d) {
    d.field("listOfMenuGameobject", &_List_gameObjectsByPage::listOfMenuGameobject);
}
