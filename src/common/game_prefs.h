#pragma once

namespace velox {
class Engine;
class PreferenceStore;
} // namespace velox

/// The preference store of the engine the game runs in. A game always has one; an
/// engine built without it (a bare test world) gets an in-memory store on first use, so
/// a behaviour never dereferences a missing service.
velox::PreferenceStore& GamePrefs(velox::Engine& engine);
