/*
 * Reads the stored game mode and player count, adjusts the car page's widgets to them, and finally
 * has the car selection set itself up again. Mode and player count are handled independently, and
 * missing widgets are skipped.
 */
#include "frontend/track_selection.h"

#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "common/ui_helpers.h"
#include "engine/core/object.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/text.h"
#include "frontend/car_selection.h"

void TrackSelection::describe(velox::Describe& d) {
    d.field("J2", &TrackSelection::J2);
    d.field("J3", &TrackSelection::J3);
    d.field("J4", &TrackSelection::J4);
    d.field("carSelection", &TrackSelection::carSelection);
    d.field("button_Trial", &TrackSelection::button_Trial);
    d.field("TextPlayer2", &TrackSelection::TextPlayer2);
    d.field("Buttons_Choose_Car", &TrackSelection::Buttons_Choose_Car);
    d.operation("BackFromTrackSelection", &TrackSelection::BackFromTrackSelection);
}

void TrackSelection::BackFromTrackSelection() {
    const velox::PreferenceStore& prefs = GamePrefs(*engine());
    const std::string mode = prefs.getString(PrefKeys::Which_GameMode);
    // A mode other than these two leaves the three displays as they are.
    if (mode == PrefKeys::ModeArcade || mode == PrefKeys::ModeTimeTrial)
        for (velox::Object* j : {J2, J3, J4}) SetActiveIfAny(j, mode == PrefKeys::ModeArcade);

    const int players = prefs.getInt(PrefKeys::HowManyPlayers);
    // A count other than 1 or 2 changes neither the button, the caption nor the arrows.
    if (players == 1 || players == 2) {
        SetActiveIfAny(button_Trial, players == 1);
        if (TextPlayer2) TextPlayer2->setText(players == 1 ? "CPU" : "P2");
        SetActiveIfAny(Buttons_Choose_Car, players == 2);
    }
    // Runs whatever the mode and count, after the widgets above have been set.
    if (carSelection) carSelection->initCarSelectionFromTrackSelection();
}
