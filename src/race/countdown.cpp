/*
 * Counts Timer down from the number of texts and acts when the whole seconds left change. onStart
 * sets the time, onFrame runs F_Countdown while the countdown is armed and unpaused, and the step
 * for second 0 calls RaceStart on the manager. LastTimer holds the previous step, which keeps a
 * text, its sound and the race start from being repeated every frame.
 */
#include "race/countdown.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/describe.h"
#include "engine/ui/text.h"
#include "race/game_manager.h"

#include "engine/core/clock.h"
#include "engine/core/object.h"

#include <cmath>
#include <fmt/format.h>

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
    d.operation("Pause", &Countdown::Pause);
}

std::string Countdown::validateLoaded() const {
    // With 61 texts the first step would already read 60.98 modulo 60 as second 0 and start the
    // race at once.
    if (list_Txt.size() <= kMaxTexts) return {};
    return fmt::format("the countdown has {} texts; it can show at most {}, one per second of a minute", list_Txt.size(),
                       kMaxTexts);
}

void Countdown::onStart() {
    Timer = static_cast<float>(list_Txt.size());
    _audio = object().getComponent<velox::AudioSource>();
    if (!gameManager)
        if (velox::Object* o = find("Game_Manager")) gameManager = o->getComponent<Game_Manager>();
}

void Countdown::onFrame() {
    if (!b_Pause && b_ActivateCountdown && Timer > 0) F_Countdown();
}

void Countdown::F_Countdown() {
    Timer -= clock().deltaTime();
    // The step is the whole seconds left; below zero the text reads "-1".
    const std::string s = fmt::format("{}", static_cast<int>(std::floor(std::fmod(Timer, 60.f))));
    if (txt_Countdown && s != LastTimer && Timer >= 0) {
        // With three texts, 2.98 s left gives s = "2" and i = 0, the first text; 0.5 s left gives
        // i = 2, the last.
        const int i = static_cast<int>(list_Txt.size()) - 1 - std::stoi(s);
        if (i >= 0 && i < static_cast<int>(list_Txt.size())) {
            txt_Countdown->setText(list_Txt[static_cast<std::size_t>(i)]);
            // list_Audio may be shorter than list_Txt or have empty entries; such a step leaves
            // the audio source untouched.
            if (_audio && i < static_cast<int>(list_Audio.size()) && list_Audio[static_cast<std::size_t>(i)]) {
                _audio->stop();
                _audio->setClip(list_Audio[static_cast<std::size_t>(i)]);
                _audio->play();
            }
        }
        if (gameManager && s == "0") gameManager->RaceStart();
    } else if (txt_Countdown && s != LastTimer) {
        // Timer has fallen below zero: the label is cleared once, and onFrame makes no further
        // steps.
        txt_Countdown->setText("");
    }
    LastTimer = s;
}

void Countdown::Pause() {
    b_Pause = !b_Pause;
    if (!_audio) return;
    if (b_Pause) _audio->pause();
    else _audio->resume();
}
