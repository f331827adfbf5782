#pragma once

#include <memory>
#include <string>

namespace velox {

class Engine;
class RenderBackend;
class Window;

/// The OpenGL 3.3 backend drawing into the window's context (which must be open).
/// Returns nullptr and sets `error` when the shaders cannot be built.
std::unique_ptr<RenderBackend> makeGlRenderBackend(Engine& engine, Window& window, std::string& error);

} // namespace velox
