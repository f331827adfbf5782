#pragma once

#include <string>

namespace velox {
class AdvertisingService;
class Engine;
} // namespace velox

/// The advertising service of the application the game runs in; nullptr when the game
/// runs without one (a bare test world), in which case no advert is ever asked for.
velox::AdvertisingService* GameAdvertising(velox::Engine& engine);
/// Opens an external link with the desktop's opener; a run without an application only
/// logs it.
void OpenLink(velox::Engine& engine, const std::string& url);
