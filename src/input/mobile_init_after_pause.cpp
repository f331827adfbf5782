/*
 * Remembers at the start whether the touch buttons were showing, and brings them back on request
 * only in that case.
 */
#include "input/mobile_init_after_pause.h"

#include "engine/core/object.h"
#include "engine/data/describe.h"

void MobileInitAfterPause::describe(velox::Describe& d) {
    d.field("MobileInputCanvas", &MobileInitAfterPause::MobileInputCanvas);
    d.field("b_MobileInputActivated", &MobileInitAfterPause::b_MobileInputActivated);
    d.operation("ActivateMobileInput", &MobileInitAfterPause::ActivateMobileInput);
}

void MobileInitAfterPause::onStart() {
    // Taken once at the start, so hiding the group later does not clear the flag.
    if (MobileInputCanvas && MobileInputCanvas->activeInHierarchy()) b_MobileInputActivated = true;
}

void MobileInitAfterPause::ActivateMobileInput() {
    if (MobileInputCanvas && b_MobileInputActivated) MobileInputCanvas->setActive(true);
}
