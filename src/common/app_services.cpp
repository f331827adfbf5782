/*
 * Reaches adverts and links through the engine's Application service, looked up on each call, so
 * both functions also work in an engine that has none.
 */
#include "common/app_services.h"

#include "engine/core/engine.h"
#include "engine/services/advertising_service.h"
#include "engine/services/application.h"

velox::AdvertisingService* GameAdvertising(velox::Engine& engine) {
    auto* app = engine.service<velox::Application>();
    return app ? &app->advertising() : nullptr;
}

void OpenLink(velox::Engine& engine, const std::string& url) {
    if (auto* app = engine.service<velox::Application>()) app->openLink(url);
    else engine.log().info("no application to open link {}", url);
}
