/*
 * Keeps the first advert caller alive across scene loads and passes interstitial requests on to
 * the advertising service. A request is dropped when there is no service or no advert is ready.
 */
#include "frontend/ad_calls.h"

#include "common/app_services.h"
#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"
#include "engine/services/advertising_service.h"

AdCalls* AdCalls::instance = nullptr;

void AdCalls::describe(velox::Describe& d) {
    d.field("VantorId", &AdCalls::VantorId);
    d.operation("VantorInterstitial", &AdCalls::VantorInterstitial);
    d.operation("CallPellix", &AdCalls::CallPellix);
}

void AdCalls::onStart() {
    if (!instance) {
        instance = this;
        engine()->keepAcrossLoads(object());
    } else if (instance != this) {
        scene()->destroy(object());
    }
    // A second caller still starts the service before it goes.
    if (velox::AdvertisingService* ads = GameAdvertising(*engine())) ads->initialize(VantorId, false);
}

void AdCalls::onDestroying() {
    // A duplicate being destroyed must not clear the pointer to the caller that stays.
    if (instance == this) instance = nullptr;
}

void AdCalls::VantorInterstitial() {
    velox::AdvertisingService* ads = GameAdvertising(*engine());
    if (ads && ads->isReady()) ads->show();
}

void AdCalls::CallPellix() {}
