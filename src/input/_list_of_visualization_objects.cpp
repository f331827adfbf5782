/*
 * Describes the row lists and the message line under their members' names; nothing here checks
 * that the lists have equal lengths.
 */
#include "input/_list_of_visualization_objects.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"

void _ListOfVisualizationObjects::describe(velox::Describe& d) {
    d.field("Names", &_ListOfVisualizationObjects::Names);
    d.field("Buttons", &_ListOfVisualizationObjects::Buttons);
    d.field("Shadow", &_ListOfVisualizationObjects::Shadow);
    d.field("InputNames", &_ListOfVisualizationObjects::InputNames);
    d.field("Info", &_ListOfVisualizationObjects::Info);
}
