#pragma once

// Bullet side of the physics module. Included only by the physics .cpp files and their tests.

#include <btBulletDynamicsCommon.h>

#include <optional>

namespace velox::physics_detail {

/// Whether a box or a capsule placed at `pose` touches (meets or overlaps) the box with
/// half extents `half` placed at `boxPose`, worked out exactly from the two shapes, at a
/// fraction of the cost of a contact test between them (which agrees, but for corners and
/// edges within a few centimetres, where Bullet rounds a box by its margin). Nothing for
/// any other shape.
std::optional<bool> meetsBox(const btCollisionShape& shape, const btTransform& pose, const btVector3& half, const btTransform& boxPose);

/// The smallest squared distance from the segment a–b to the box |x| ≤ half, |y| ≤ half,
/// |z| ≤ half about the origin (0 where they meet).
btScalar segmentToBoxSquared(const btVector3& a, const btVector3& b, const btVector3& half);

} // namespace velox::physics_detail
