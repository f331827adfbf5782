/*
 * Describes the project settings as data fields, including the two authoring lists, so they remain
 * part of the data.
 */
#include "vehicle/item_global_prefs.h"

#include "engine/data/describe.h"

void ItemGlobalPrefs::describe(velox::Describe& d) {
    d.field("b_TestMode", &ItemGlobalPrefs::b_TestMode);
    d.field("list_Cars", &ItemGlobalPrefs::list_Cars);
    d.field("list_playerType", &ItemGlobalPrefs::list_playerType);
    d.field("Canvas_TestMode", &ItemGlobalPrefs::Canvas_TestMode);
}
