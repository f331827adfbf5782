#include "frontend/privacy_policy.h"

#include "common/app_services.h"
#include "common/game_prefs.h"
#include "common/pref_keys.h"
#include "engine/core/engine.h"
#include "engine/core/scene_manager.h"
#include "engine/data/describe.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/advertising_service.h"
#include "input/default_bindings.h"

namespace {
/// Build index of the launch scene.
constexpr int kLaunchScene = 1;
} // namespace

void PrivacyPolicy::describe(velox::Describe& d) {
    d.operation("PrivacyPolicySite", &PrivacyPolicy::PrivacyPolicySite);
    d.operation("Accept", &PrivacyPolicy::Accept);
}

void PrivacyPolicy::onCreate() {
    velox::PreferenceStore& prefs = GamePrefs(*engine());
    // A pad presses Accept through its player's bindings, and the very first start has
    // none stored yet: the defaults go in as a race would write them.
    if (!prefs.hasKey(PrefKeys::BindingsMarker())) WriteBuiltInDefaultBindings(prefs);
    if (prefs.getInt(PrefKeys::Accept) == 1) engine()->scenes().loadScene(kLaunchScene);
}

void PrivacyPolicy::PrivacyPolicySite(std::string privacylink) { OpenLink(*engine(), privacylink); }

void PrivacyPolicy::Accept() {
    if (velox::AdvertisingService* ads = GameAdvertising(*engine())) ads->setConsentMetaData("gdpr", "consent", "true");
    GamePrefs(*engine()).setInt(PrefKeys::Accept, 1);
    engine()->scenes().loadScene(kLaunchScene);
}
