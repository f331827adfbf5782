#include "frontend/ad_calls.h"

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/data/describe.h"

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
}

void AdCalls::onDestroying() {
    if (instance == this) instance = nullptr;
}

void AdCalls::VantorInterstitial() {}

void AdCalls::CallPellix() {}
