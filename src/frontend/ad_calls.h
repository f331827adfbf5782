#pragma once

#include "engine/core/behaviour.h"

#include <string>

/// The advert caller: the one object that talks to the advertising service and survives
/// scene loads. The page switcher and the Play button call it.
class AdCalls : public velox::Behaviour {
    VELOX_COMPONENT(AdCalls)
public:
    /// The one live advert caller (nullptr before the first one starts).
    static AdCalls* instance;
    /// The advertising service's identifier of this game.
    std::string VantorId;

    void onStart() override;
    /// Shows an interstitial advert if one is ready.
    void VantorInterstitial();
    /// Does nothing.
    void CallPellix();

protected:
    void onDestroying() override;
};
