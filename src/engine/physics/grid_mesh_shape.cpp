#include "engine/physics/grid_mesh_shape.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velox::physics_detail {

namespace {

/// About this many cells per triangle: a box of a car's size then meets a handful of
/// triangles in one to four cells.
constexpr float kCellsPerTriangle = 4.f;
constexpr int kMaxCellsPerAxis = 4096;

} // namespace

GridMeshShape::GridMeshShape(btStridingMeshInterface* mesh) : btBvhTriangleMeshShape(mesh, true, true) {
    setUserIndex(kUserIndex);
    buildGrid();
}

void GridMeshShape::setLocalScaling(const btVector3& scaling) {
    btBvhTriangleMeshShape::setLocalScaling(scaling); // rebuilds the tree
    buildGrid();
}

int GridMeshShape::cellOf(unsigned short quantized, int k) const {
    // Straight from the tree's quantised coordinate (no division back to metres): the
    // grid and every search map coordinates to cells the same way, and in order, so a
    // leaf box that overlaps a search box shares a cell with it. Clamped first, so
    // truncation rounds down (and a coordinate far outside stays in range).
    const float cell = std::clamp((static_cast<float>(quantized) - m_quantizedOrigin[k]) * m_cellsPerQuantum[k], 0.f,
                                  static_cast<float>(m_cells[k] - 1));
    return static_cast<int>(cell);
}

void GridMeshShape::buildGrid() {
    m_leaves.clear();
    m_parts.clear();
    m_cellStart.clear();
    m_cellLeaves.clear();
    m_cellBoxes.clear();
    btOptimizedBvh* tree = m_tree = getOptimizedBvh();
    if (!tree || !tree->isQuantized()) return;

    // The mesh data, read once (its arrays stay where they are for the shape's life).
    btStridingMeshInterface& mesh = *getMeshInterface();
    for (int p = 0; p < mesh.getNumSubParts(); ++p) {
        const unsigned char *vertices = nullptr, *indices = nullptr;
        int numVertices = 0, vertexStride = 0, indexStride = 0, numFaces = 0;
        PHY_ScalarType vertexType, indexType;
        mesh.getLockedReadOnlyVertexIndexBase(&vertices, numVertices, vertexType, vertexStride, &indices, indexStride, numFaces,
                                              indexType, p);
        mesh.unLockReadOnlyVertexBase(p);
        if (vertexType != PHY_FLOAT || (indexType != PHY_INTEGER && indexType != PHY_SHORT)) return; // the tree walk reads it
        m_parts.push_back({vertices, vertexStride, indices, indexStride, indexType == PHY_SHORT});
    }

    // The leaves in the order the tree walk meets them: the order of its node array.
    const QuantizedNodeArray& nodes = tree->getQuantizedNodeArray();
    if (nodes.size() == 0) return;
    const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
    for (int i = 0; i < count && i < nodes.size(); ++i) {
        const btQuantizedBvhNode& n = nodes[i];
        if (!n.isLeafNode()) continue;
        if (n.getPartId() < 0 || n.getPartId() >= static_cast<int>(m_parts.size())) {
            m_leaves.clear();
            return;
        }
        Leaf leaf;
        std::copy(n.m_quantizedAabbMin, n.m_quantizedAabbMin + 3, leaf.lo);
        std::copy(n.m_quantizedAabbMax, n.m_quantizedAabbMax + 3, leaf.hi);
        leaf.part = n.getPartId();
        leaf.triangle = n.getTriangleIndex();
        m_leaves.push_back(leaf);
    }
    if (m_leaves.empty()) return;

    // The grid lies over the two widest axes of the tree's box.
    const btVector3 lo = tree->unQuantize(nodes[0].m_quantizedAabbMin), hi = tree->unQuantize(nodes[0].m_quantizedAabbMax);
    const btVector3 extent = hi - lo;
    const int narrowest = extent.minAxis();
    m_axis[0] = narrowest == 0 ? 1 : 0;
    m_axis[1] = narrowest == 2 ? 1 : 2;
    const float a = std::max(extent[m_axis[0]], 1e-3f), b = std::max(extent[m_axis[1]], 1e-3f);
    float cell = std::sqrt(a * b / (kCellsPerTriangle * static_cast<float>(m_leaves.size())));
    cell = std::max({cell, a / kMaxCellsPerAxis, b / kMaxCellsPerAxis});
    for (int k = 0; k < 2; ++k) {
        m_cells[k] = std::clamp(static_cast<int>(std::ceil((k == 0 ? a : b) / cell)), 1, kMaxCellsPerAxis);
        // The tree box's quantised span along the axis, spread over its cells.
        const float qLo = nodes[0].m_quantizedAabbMin[m_axis[k]], qHi = nodes[0].m_quantizedAabbMax[m_axis[k]];
        m_quantizedOrigin[k] = qLo;
        m_cellsPerQuantum[k] = static_cast<float>(m_cells[k]) / std::max(qHi - qLo, 1.f);
    }

    // Each leaf goes into every cell its box covers; counted first, then filled in leaf
    // order, so each cell's list is ascending.
    auto cellsOf = [&](const Leaf& leaf, int range[2][2]) {
        for (int k = 0; k < 2; ++k) {
            range[k][0] = cellOf(leaf.lo[m_axis[k]], k);
            range[k][1] = cellOf(leaf.hi[m_axis[k]], k);
        }
    };
    m_cellStart.assign(static_cast<std::size_t>(m_cells[0]) * m_cells[1] + 1, 0);
    int range[2][2];
    for (const Leaf& leaf : m_leaves) {
        cellsOf(leaf, range);
        for (int j = range[1][0]; j <= range[1][1]; ++j)
            for (int i = range[0][0]; i <= range[0][1]; ++i) ++m_cellStart[static_cast<std::size_t>(j) * m_cells[0] + i + 1];
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
    m_cellLeaves.resize(static_cast<std::size_t>(m_cellStart.back()));
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    m_cellBoxes.assign(m_cellStart.size() - 1, Box{{0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}}); // an empty cell's box meets nothing
    for (int l = 0; l < static_cast<int>(m_leaves.size()); ++l) {
        const Leaf& leaf = m_leaves[l];
        cellsOf(leaf, range);
        for (int j = range[1][0]; j <= range[1][1]; ++j)
            for (int i = range[0][0]; i <= range[0][1]; ++i) {
                const std::size_t c = static_cast<std::size_t>(j) * m_cells[0] + i;
                m_cellLeaves[fill[c]++] = l;
                for (int k = 0; k < 3; ++k) {
                    m_cellBoxes[c].lo[k] = std::min(m_cellBoxes[c].lo[k], leaf.lo[k]);
                    m_cellBoxes[c].hi[k] = std::max(m_cellBoxes[c].hi[k], leaf.hi[k]);
                }
            }
    }
}

GridMeshShape::Search GridMeshShape::search(const btVector3& aabbMin, const btVector3& aabbMax) const {
    Search q;
    m_tree->quantizeWithClamp(q.lo, aabbMin, 0);
    m_tree->quantizeWithClamp(q.hi, aabbMax, 1);
    // The cells under the quantised box, which holds every leaf box it overlaps.
    q.i0 = cellOf(q.lo[m_axis[0]], 0);
    q.i1 = cellOf(q.hi[m_axis[0]], 0);
    q.j0 = cellOf(q.lo[m_axis[1]], 1);
    q.j1 = cellOf(q.hi[m_axis[1]], 1);
    return q;
}

void GridMeshShape::leafBox(int leaf, btVector3& lo, btVector3& hi) const {
    const Leaf& l = m_leaves[leaf];
    // A search rounds its box down and up to even and odd steps: up to two steps out.
    // One more covers the rounding of the way back to metres.
    const unsigned short none[3] = {0, 0, 0}, steps[3] = {3, 3, 3};
    const btVector3 slack = m_tree->unQuantize(steps) - m_tree->unQuantize(none);
    lo = m_tree->unQuantize(l.lo) - slack;
    hi = m_tree->unQuantize(l.hi) + slack;
}

bool GridMeshShape::overlaps(const Search& q, const Leaf& leaf) {
    return testQuantizedAabbAgainstQuantizedAabb(q.lo, q.hi, leaf.lo, leaf.hi) != 0;
}

bool GridMeshShape::cellMet(const Search& q, std::size_t cell) const {
    return testQuantizedAabbAgainstQuantizedAabb(q.lo, q.hi, m_cellBoxes[cell].lo, m_cellBoxes[cell].hi) != 0;
}

void GridMeshShape::report(btTriangleCallback& callback, const Leaf& leaf) const {
    // As the tree walk hands a triangle over: its corners scaled by the mesh's scaling.
    const Part& p = m_parts[leaf.part];
    const btVector3& scaling = getMeshInterface()->getScaling();
    const unsigned char* face = p.indices + static_cast<std::ptrdiff_t>(leaf.triangle) * p.indexStride;
    btVector3 corners[3];
    for (int j = 2; j >= 0; --j) {
        const int index = p.shortIndices ? reinterpret_cast<const unsigned short*>(face)[j] : reinterpret_cast<const int*>(face)[j];
        const float* v = reinterpret_cast<const float*>(p.vertices + static_cast<std::ptrdiff_t>(index) * p.vertexStride);
        corners[j] = btVector3(v[0] * scaling.getX(), v[1] * scaling.getY(), v[2] * scaling.getZ());
    }
    callback.processTriangle(corners, leaf.part, leaf.triangle);
}

void GridMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const {
    if (!gridded()) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    const Search q = search(aabbMin, aabbMax);
    if (q.i0 == q.i1 && q.j0 == q.j1) {
        const std::size_t c = static_cast<std::size_t>(q.j0) * m_cells[0] + q.i0;
        if (!cellMet(q, c)) return;
        for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k)
            if (const Leaf& leaf = m_leaves[m_cellLeaves[k]]; overlaps(q, leaf)) report(*callback, leaf);
        return;
    }
    // Several cells: the leaves they share once each, in the tree's order. The scratch is
    // taken for the search, so a callback that searches this mesh again gets its own.
    std::vector<int> found;
    found.swap(m_found);
    found.clear();
    for (int j = q.j0; j <= q.j1; ++j)
        for (int i = q.i0; i <= q.i1; ++i) {
            const std::size_t c = static_cast<std::size_t>(j) * m_cells[0] + i;
            if (!cellMet(q, c)) continue;
            for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k)
                if (overlaps(q, m_leaves[m_cellLeaves[k]])) found.push_back(m_cellLeaves[k]);
        }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const int k : found) report(*callback, m_leaves[k]);
    found.swap(m_found);
}

bool GridMeshShape::meetsAnyTriangle(const btVector3& aabbMin, const btVector3& aabbMax) const {
    if (!gridded()) return true;
    // The same cells and leaf boxes as a search, stopping at the first leaf met.
    const Search q = search(aabbMin, aabbMax);
    for (int j = q.j0; j <= q.j1; ++j)
        for (int i = q.i0; i <= q.i1; ++i) {
            const std::size_t c = static_cast<std::size_t>(j) * m_cells[0] + i;
            if (!cellMet(q, c)) continue;
            for (int k = m_cellStart[c]; k < m_cellStart[c + 1]; ++k)
                if (overlaps(q, m_leaves[m_cellLeaves[k]])) return true;
        }
    return false;
}

namespace {

/// Whether a pair's collision algorithm holds a contact point (none yet: no).
bool holdsContacts(const btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    thread_local btManifoldArray manifolds; // kept: this runs for every such pair every step
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i)
        if (manifolds[i]->getNumContacts() > 0) return true;
    return false;
}

} // namespace

void GridMeshShape::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionObject* meshObject = a->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE ? a : b;
    const btCollisionObject* other = meshObject == a ? b : a;
    const GridMeshShape* mesh = of(*meshObject->getCollisionShape());
    if (mesh && mesh->gridded() && !holdsContacts(pair)) {
        // Every part of the other object looks for triangles inside its own box grown by the
        // mesh's margin; that box lies inside the object's broadphase box (its whole box,
        // just brought up to date for this step, grown by the contact threshold) grown the
        // same way. With no triangle there and no contact left to refresh, the pair's work
        // would find nothing: a car beside a whole-loop wall or above the ground costs one
        // search.
        const btBroadphaseProxy* box = other->getBroadphaseHandle();
        btVector3 meshLo, meshHi;
        const btScalar grow = mesh->getMargin() + btScalar(0.01);
        const btTransform& place = meshObject->getWorldTransform();
        if (placedAsBuilt(place)) {
            meshLo = box->m_aabbMin - btVector3(grow, grow, grow);
            meshHi = box->m_aabbMax + btVector3(grow, grow, grow);
        } else {
            btTransformAabb(box->m_aabbMin, box->m_aabbMax, grow, place.inverse(), meshLo, meshHi);
        }
        if (!mesh->meetsAnyTriangle(meshLo, meshHi)) return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

} // namespace velox::physics_detail
