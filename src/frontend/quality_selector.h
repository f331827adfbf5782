#pragma once

#include "engine/core/behaviour.h"

#include <vector>

namespace velox {
class Application;
class Button;
class Object;
class Text;
struct Resolution;
} // namespace velox

/// The settings page's quality and resolution controls: a check mark beside the chosen
/// quality level's button, and previous / next / apply buttons over the screen
/// resolutions the display offers. The platform keeps both choices between runs.
class QualitySelector : public velox::Behaviour {
    VELOX_COMPONENT(QualitySelector)
public:
    /// Index of the shown entry in the display's resolution list.
    int currentResolution = 0;
    velox::Text* txt_Resolution = nullptr;
    std::vector<velox::Button*> l_QualityButtons;
    /// One check mark per quality level, by level index.
    std::vector<velox::Object*> l_QualityCheckmarks;
    /// Size of the entry the last resolution step started from.
    int LastHeightResolution = 0;
    int LastWidthResolution = 0;

    void onStart() override;

    /// Chooses a quality level and applies it at once (expensive changes included).
    void ChooseQualitySettings(int level);
    /// Shows the check mark of the current level only.
    void InitQualitySettingsOnScreen();
    /// Steps through the resolutions (step -1 or 1) to the next one that differs from
    /// the shown one in both width and height; after a full turn without one it stops
    /// back on the shown entry.
    void ChooseResolution(int value);
    /// Sets the screen to the shown resolution, full screen.
    void ValidateResolution();

private:
    velox::Application* application() const;
    void showResolution(const velox::Resolution& r);
};
