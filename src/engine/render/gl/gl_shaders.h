#pragma once

namespace velox::glsl {

/// Lit, fogged, shadowed meshes (and soft particles). Colours come in as seen on screen;
/// lighting and fog are worked out in linear light and written back for the screen.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// Depth only, from the sun.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// A full-screen triangle behind everything: the sky gradient and the sun.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

} // namespace velox::glsl
