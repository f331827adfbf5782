#include "race/countdown.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"
#include "race/game_manager.h"

void Countdown::describe(velox::Describe& d) {
    d.field("b_Pause", &Countdown::b_Pause);
    d.field("b_ActivateCountdown", &Countdown::b_ActivateCountdown);
    d.field("Timer", &Countdown::Timer);
    d.field("LastTimer", &Countdown::LastTimer);
    d.field("txt_Countdown", &Countdown::txt_Countdown);
    d.field("list_Txt", &Countdown::list_Txt);
    d.field("list_Audio", &Countdown::list_Audio);
    d.field("_audio", &Countdown::_audio);
    d.field("gameManager", &Countdown::gameManager);
}
