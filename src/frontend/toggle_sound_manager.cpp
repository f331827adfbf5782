/*
 * Flips the toggle first and then passes its new state to the audio manager, so widget and sound
 * agree. The click plays even when either of those two is absent, in which case nothing else
 * happens.
 */
#include "frontend/toggle_sound_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/data/describe.h"
#include "engine/ui/toggle.h"
#include "frontend/audio_manager.h"

void ToggleSoundManager::describe(velox::Describe& d) {
    d.field("clic", &ToggleSoundManager::clic);
    d.field("audioListener", &ToggleSoundManager::audioListener);
    d.field("toggle", &ToggleSoundManager::toggle);
    d.operation("GamePadMuteUnMuteSound", &ToggleSoundManager::GamePadMuteUnMuteSound);
}

void ToggleSoundManager::GamePadMuteUnMuteSound() {
    if (clic) clic->play();
    if (!audioListener || !toggle) return;
    // Quietly: the toggle's own bindings would switch the sound a second time.
    toggle->setIsOn(!toggle->isOn);
    audioListener->MuteUnmuteAudio(toggle->isOn);
}
