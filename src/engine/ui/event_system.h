#pragma once

#include "engine/core/component.h"

namespace velox {

class Object;

/// The scene's interface focus: which object is selected, and whether navigation events
/// (moving the selection, submit) are sent. Pointer presses on widgets select them.
/// When the scene starts, `firstSelected` becomes the selection. The selection should be
/// an interface object (one with a RectTransform); it is dropped when that object is
/// destroyed, but kept while it is merely inactive.
class EventSystem : public Component {
    VELOX_COMPONENT(EventSystem)
public:
    Object* firstSelected = nullptr;
    bool sendNavigationEvents = true;

    Object* selected() const { return m_selected; }
    /// Selects an object (nullptr: nothing); select / deselect events go out on change.
    void setSelected(Object* object);
    void setSendNavigationEvents(bool send) { sendNavigationEvents = send; }

protected:
    void onEnterWorld() override;
    void onLeaveWorld() override;

private:
    friend class UiSystem;
    Object* m_selected = nullptr;
    bool m_selecting = false;
};

} // namespace velox
