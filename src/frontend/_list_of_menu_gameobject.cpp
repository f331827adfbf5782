/*
 * Describes a menu object and its desktop and mobile flags, each under its member name.
 */
#include "frontend/_list_of_menu_gameobject.h"

#include "engine/data/describe.h"

void _ListOfMenuGameobject::describe(velox::Describe& d) {
    d.field("objList", &_ListOfMenuGameobject::objList);
    d.field("Desktop", &_ListOfMenuGameobject::Desktop);
    d.field("Mobile", &_ListOfMenuGameobject::Mobile);
}
