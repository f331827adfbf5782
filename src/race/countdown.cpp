#include "race/countdown.h"

#include "engine/data/describe.h"
#include "race/game_manager.h"

void Countdown::describe(velox::Describe& d) {
    d.field("b_Pause", &Countdown::b_Pause);
    d.field("b_ActivateCountdown", &Countdown::b_ActivateCountdown);
    d.field("Timer", &Countdown::Timer);
    d.field("LastTimer", &Countdown::LastTimer);
    d.field("list_Txt", &Countdown::list_Txt);
    d.field("gameManager", &Countdown::gameManager);
}
