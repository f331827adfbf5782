#pragma once

#include "engine/core/behaviour.h"

#include <string>

/// The consent scene: asks once for the player's agreement to the privacy terms. Once
/// accepted (stored under "accept"), the scene hands over to the launch scene at once.
class PrivacyPolicy : public velox::Behaviour {
    VELOX_COMPONENT(PrivacyPolicy)
public:
    void onCreate() override;
    /// Opens the privacy policy page in the desktop's browser.
    void PrivacyPolicySite(std::string privacylink);
    /// Tells the advertising service the player consents, remembers it and moves on.
    void Accept();
};
