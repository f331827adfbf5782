#pragma once

// Bullet side of the physics module. Included only by the physics .cpp files (and the
// tests that compare it with Bullet's own mesh shape).

#include <btBulletDynamicsCommon.h>

#include <vector>

namespace velox::physics_detail {

/// A static triangle mesh whose searches by box (the narrow phase against it, rays,
/// trigger tests) look in a flat grid of cells over the mesh's two widest axes instead of
/// walking its tree from the root. A long, thin mesh such as a road round a whole loop
/// has a root box around everything, and the walk visits many nodes to find the few
/// triangles under a box of a metre or two.
///
/// A search meets exactly the triangles the tree walk would, in the same order: the
/// tree's own quantised leaf boxes decide, and each cell keeps its leaves in the tree's
/// order. So the simulation is the same as with the plain tree; only the cost differs.
class GridMeshShape : public btBvhTriangleMeshShape {
public:
    /// `mesh` must outlive the shape; the tree is built quantised, as the grid needs.
    explicit GridMeshShape(btStridingMeshInterface* mesh);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;

    /// Whether a search of the box [lo, hi] (the mesh's own axes) would meet any triangle
    /// (true for a mesh without the grid).
    bool meetsAnyTriangle(const btVector3& lo, const btVector3& hi) const;

    /// The dispatcher's work on a pair of overlapping boxes, passing over a pair of a
    /// gridded mesh and an object whose box reaches none of the mesh's triangles while the
    /// pair holds no contact: the same outcome as Bullet's own work, at the cost of one
    /// search instead of one per part of the object.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

    /// Whether a mesh at this placement stands where it was built (mesh space is world
    /// space): a track's pieces mostly do, and then need no change of frame.
    static bool placedAsBuilt(const btTransform& place) {
        return place.getOrigin().isZero() && place.getBasis() == btMatrix3x3::getIdentity();
    }

    /// Whether searches use the grid (false for meshes it cannot read: they walk the tree).
    bool gridded() const { return !m_leaves.empty(); }
    /// The shape as a gridded mesh, or nullptr (cheaper than a dynamic_cast: the dispatcher
    /// asks for every pair of every step).
    static const GridMeshShape* of(const btCollisionShape& shape) {
        return shape.getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE && shape.getUserIndex() == kUserIndex
                   ? static_cast<const GridMeshShape*>(&shape)
                   : nullptr;
    }

    /// The triangles one by one, in the tree's order (gridded meshes only): leaf `leaf`'s
    /// box, the tree's rounded box grown by as much as a search rounds its own box, so
    /// any search box that a search would find the leaf under meets it; and the triangle
    /// handed over as a search hands it.
    int leafCount() const { return static_cast<int>(m_leaves.size()); }
    void leafBox(int leaf, btVector3& lo, btVector3& hi) const;
    void reportLeaf(btTriangleCallback& callback, int leaf) const { report(callback, m_leaves[leaf]); }

private:
    static constexpr int kUserIndex = 0x67726964; ///< marks the shape as one of these
    struct Leaf {
        unsigned short lo[3], hi[3]; ///< the tree's quantised box of the triangle
        int part, triangle;
    };
    struct Part {
        const unsigned char* vertices = nullptr;
        int vertexStride = 0;
        const unsigned char* indices = nullptr;
        int indexStride = 0;
        bool shortIndices = false;
    };

    /// A search's box quantised as the tree's, and the cells under it.
    struct Search {
        unsigned short lo[3], hi[3];
        int i0, i1, j0, j1;
    };
    Search search(const btVector3& aabbMin, const btVector3& aabbMax) const;
    static bool overlaps(const Search& q, const Leaf& leaf);
    bool cellMet(const Search& q, std::size_t cell) const;
    void buildGrid();
    void report(btTriangleCallback& callback, const Leaf& leaf) const;
    int cellOf(unsigned short quantized, int k) const; ///< the cell along grid axis k (0, 1)

    btOptimizedBvh* m_tree = nullptr;
    std::vector<Leaf> m_leaves; ///< in the tree's leaf order
    std::vector<Part> m_parts;
    int m_axis[2] = {0, 2};
    float m_quantizedOrigin[2] = {0, 0}; ///< the tree's box corner along each grid axis, quantised
    float m_cellsPerQuantum[2] = {1, 1};
    int m_cells[2] = {0, 0};
    std::vector<int> m_cellStart;  ///< cell c holds m_cellLeaves[m_cellStart[c] .. m_cellStart[c + 1])
    std::vector<int> m_cellLeaves; ///< leaf indices, ascending within each cell
    struct Box {
        unsigned short lo[3], hi[3];
    };
    std::vector<Box> m_cellBoxes; ///< each cell's leaves' boxes together (a search missing it meets none of them)
    mutable std::vector<int> m_found; ///< scratch of a search over several cells
};

} // namespace velox::physics_detail
