#pragma once

#include "engine/core/behaviour.h"
#include "engine/data/binding.h"

#include <vector>

namespace velox {
class Describe;
class Object;
} // namespace velox

class SetupInputs;

/// Opening and leaving the controls page. Leaving ends any capture cleanly, switches the
/// capture triggers off and then runs `onLeave` (in the menus: back to the settings page,
/// and every car takes the new bindings). While the page is open and nothing is being
/// captured, Escape or a player's pad Back button leaves it too, so a player can always
/// get out, whatever device they hold.
class ControlsPage : public velox::Behaviour {
    VELOX_COMPONENT(ControlsPage)
public:
    /// The page's bindings screen. Not owned.
    SetupInputs* setupInputs = nullptr;
    /// The row that takes the focus when the page opens.
    velox::Object* firstSelected = nullptr;
    /// Shown on opening and hidden on leaving, when the page does not belong to a page
    /// switcher (optional).
    velox::Object* obj_Page = nullptr;
    /// Hidden while the page is open and shown again after (optional).
    velox::Object* obj_HideWhileOpen = nullptr;
    /// Takes the focus after leaving (optional).
    velox::Object* focusOnLeave = nullptr;
    /// Open the page as soon as the scene starts (a scene that is only this page).
    bool b_OpenOnStart = false;
    /// What leaving the page does besides closing it.
    std::vector<velox::Binding> onLeave;

    void Open();
    void Leave();

protected:
    void onStart() override;
    void onFrame() override;
    /// Hidden by something else (another page shown over it): the page is no longer open.
    void onDisable() override;

private:
    /// Ends any capture and switches the triggers off; false when the page was not open.
    bool close();
    bool m_open = false;
};
