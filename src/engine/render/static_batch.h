#pragma once

#include "engine/core/behaviour.h"

namespace velox {

class Object;

/// Draws the scenery under its object (trees, fences, stands: things that never move) as
/// a few merged meshes instead of one per object: on its first frame it joins the shown
/// meshes below it that look alike (same picture, colour, lighting and shadow casting)
/// and stand in the same `cellSize`-metre square of the ground into one mesh in world
/// axes, shown by an object of its own, and stops drawing the originals. Each draw costs
/// a software renderer far more than its triangles, so a wood of a hundred trees drawn in
/// a handful of calls is much cheaper; the squares keep the parts out of sight undrawn.
/// Objects under it that carry a behaviour (which might move them) are left alone, and so
/// are blob shadows and see-through meshes (drawn back to front one by one). Their
/// colliders and everything else stay as they were. Headless (no renderer to draw) it
/// does nothing.
class StaticBatch : public Behaviour {
    VELOX_COMPONENT(StaticBatch)
public:
    float cellSize = 150;

    void onStart() override;

    /// Merges now (onStart does it when there is a renderer that draws); returns how many
    /// merged meshes it made. Each is shown by a new object "<name>_Batch_NN" at the top
    /// of the scene, on this object's layer.
    int merge();
};

} // namespace velox
