#include "engine/physics/box_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace velox::physics_detail {

namespace {

/// Separating axes between two boxes (the 3 + 3 face normals and the 9 edge crossings):
/// they touch unless one of the axes parts their shadows.
bool boxesMeet(const btVector3& a, const btTransform& poseA, const btVector3& b, const btTransform& poseB) {
    const btMatrix3x3 ra = poseA.getBasis(), rb = poseB.getBasis();
    // B's axes and centre in A's frame.
    const btMatrix3x3 r = ra.transposeTimes(rb);
    const btVector3 t = ra.transpose() * (poseB.getOrigin() - poseA.getOrigin());
    // A small allowance keeps two nearly parallel edges from making up a separating axis.
    constexpr btScalar kParallel = btScalar(1e-6);
    btMatrix3x3 abs;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) abs[i][j] = std::abs(r[i][j]) + kParallel;
    for (int i = 0; i < 3; ++i)
        if (std::abs(t[i]) > a[i] + b[0] * abs[i][0] + b[1] * abs[i][1] + b[2] * abs[i][2]) return false;
    for (int j = 0; j < 3; ++j) {
        const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(along) > a[0] * abs[0][j] + a[1] * abs[1][j] + a[2] * abs[2][j] + b[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis A_i × B_j.
            const btScalar reachA = a[i1] * abs[i2][j] + a[i2] * abs[i1][j];
            const btScalar reachB = b[j1] * abs[i][j2] + b[j2] * abs[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > reachA + reachB) return false;
        }
    }
    return true;
}

} // namespace

btScalar segmentToBoxSquared(const btVector3& a, const btVector3& b, const btVector3& half) {
    // Along the segment the squared distance is a quadratic between the points where the
    // segment crosses a face's plane: the smallest value of each piece, and the least of
    // those.
    const btVector3 d = b - a;
    std::array<btScalar, 8> cuts{};
    int n = 0;
    cuts[n++] = 0;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == btScalar(0)) continue;
        for (const btScalar face : {-half[k], half[k]}) {
            const btScalar t = (face - a[k]) / d[k];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int i = 1; i < n; ++i) // at most eight: sorted in place
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    btScalar best = BT_LARGE_FLOAT;
    for (int s = 0; s + 1 < n; ++s) {
        const btScalar t0 = cuts[s], t1 = cuts[s + 1], mid = (t0 + t1) / 2;
        // On this piece each axis is inside the slab or beyond one face throughout:
        // q(t) = A t² + B t + C.
        btScalar qa = 0, qb = 0, qc = 0;
        for (int k = 0; k < 3; ++k) {
            const btScalar x = a[k] + mid * d[k];
            if (x > half[k] || x < -half[k]) {
                const btScalar offset = a[k] - (x > half[k] ? half[k] : -half[k]);
                qa += d[k] * d[k];
                qb += 2 * offset * d[k];
                qc += offset * offset;
            }
        }
        auto q = [&](btScalar t) { return (qa * t + qb) * t + qc; };
        const btScalar t = qa > 0 ? std::clamp(-qb / (2 * qa), t0, t1) : (q(t0) <= q(t1) ? t0 : t1);
        best = std::min(best, q(t));
        if (best <= 0) return 0;
    }
    return std::max(best, btScalar(0));
}

std::optional<bool> meetsBox(const btCollisionShape& shape, const btTransform& pose, const btVector3& half, const btTransform& boxPose) {
    switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
        return boxesMeet(half, boxPose, static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), pose);
    case CAPSULE_SHAPE_PROXYTYPE: {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 end(0, 0, 0);
        end[capsule.getUpAxis()] = capsule.getHalfHeight();
        const btVector3 a = boxPose.invXform(pose * end), b = boxPose.invXform(pose * -end);
        const btScalar radius = capsule.getRadius();
        return segmentToBoxSquared(a, b, half) <= radius * radius;
    }
    default: return std::nullopt;
    }
}

} // namespace velox::physics_detail
