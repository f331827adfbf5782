#pragma once

// Bullet side of the physics module. Included only by the physics .cpp files (and the
// tests that compare it with Bullet's own ray test).

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <vector>

namespace velox::physics_detail {

class GridMeshShape;

/// The static solids of a world sorted into one flat grid, for rays. A track is a few
/// meshes round the whole loop (road, walls) and a ground under everything: each one's
/// box holds every ray, so a ray would search each mesh in turn. Here a ray looks up
/// the cells under its box once and meets the triangles of every mesh there together.
///
/// An item is one triangle of a gridded mesh placed as built (mesh space is world
/// space), or a whole object (anything else; those whose box covers much of the grid
/// are met by every search). Items come in the world's order of objects and, within a
/// mesh, in its tree's order: the order in which a ray tests objects one by one and
/// meshes triangle by triangle, so the nearest hit, ties included, is the same. A
/// triangle's box is the tree's rounded box grown by the rounding of a search, so a
/// search meets at least the triangles a search of its mesh would.
class StaticRayGrid {
public:
    /// Sorts `objects` (the world's static solids, in the world's order) into the grid.
    void build(const std::vector<const btCollisionObject*>& objects);

    /// Calls `visit(object, mesh, leaf)` for every item whose box meets the box [lo, hi],
    /// in order, until it returns false; `mesh` is nullptr for a whole object.
    template <typename Visit>
    void search(const btVector3& lo, const btVector3& hi, Visit&& visit) {
        searchItems(lo, hi, [&](const Item& item) { return call(item, visit); });
    }
    /// The same for the ray from `from` to `to`, passing over the triangles it cannot
    /// reach: seen from above the grid, the ray lies wholly beyond one of the triangle's
    /// edges by more than a ray-triangle test's tolerance for hits on an edge.
    template <typename Visit>
    void searchRay(const btVector3& from, const btVector3& to, Visit&& visit);

    /// The items whose boxes meet the box [lo, hi], in order: every item a ray lying
    /// inside that box can meet.
    void gather(const btVector3& lo, const btVector3& hi, std::vector<int>& items);
    /// searchRay for a ray lying inside a box whose items `gather` found: the same items
    /// in the same order, looked for among those only.
    template <typename Visit>
    void searchRayAmong(const std::vector<int>& items, const btVector3& from, const btVector3& to, Visit&& visit);

    std::size_t itemCount() const { return m_items.size(); }
    /// The largest collision margin of the meshes met triangle by triangle.
    btScalar largestMeshMargin() const { return m_largestMeshMargin; }

private:
    struct Item {
        float lo[3], hi[3];
        int object; ///< in m_objects
        int leaf;   ///< the triangle's leaf in the object's mesh; -1: the whole object
        int edges;  ///< the triangle's edges seen from above, in m_edges; -1: none
    };
    /// A triangle's three edges on the grid's plane: a point p (on the grid axes) lies
    /// beyond edge k when normal[k] · p > offset[k] (the margin already added).
    struct Edges {
        float normal[3][2];
        float offset[3];
        bool beyond(const float a[2], const float b[2]) const {
            for (int k = 0; k < 3; ++k)
                if (normal[k][0] * a[0] + normal[k][1] * a[1] > offset[k] && normal[k][0] * b[0] + normal[k][1] * b[1] > offset[k])
                    return true;
            return false;
        }
    };
    /// Sets up the edges of a triangle item (none for one seen edge-on from above).
    int edgesOf(const btVector3 corners[3]);
    /// Calls `f(item)` for the items whose boxes meet [lo, hi], in order, until it
    /// returns false.
    template <typename F>
    void searchItems(const btVector3& lo, const btVector3& hi, F&& f);
    struct Placed {
        const btCollisionObject* object;
        const GridMeshShape* mesh; ///< nullptr: met as a whole
    };
    bool call(const Item& item, auto& visit) const {
        const Placed& p = m_objects[item.object];
        return visit(*p.object, item.leaf < 0 ? nullptr : p.mesh, item.leaf);
    }
    /// A ray's box, and its ends on the grid's plane.
    struct Ray {
        btVector3 lo, hi;
        float a[2], b[2];
    };
    Ray rayOf(const btVector3& from, const btVector3& to) const {
        Ray r{from, from, {from[m_axis[0]], from[m_axis[1]]}, {to[m_axis[0]], to[m_axis[1]]}};
        r.lo.setMin(to);
        r.hi.setMax(to);
        return r;
    }
    /// An item whose box meets the ray's: passed over when the ray lies beyond one of its
    /// edges, else visited.
    bool callForRay(const Item& item, const Ray& ray, auto& visit) const {
        if (item.edges >= 0 && m_edges[static_cast<std::size_t>(item.edges)].beyond(ray.a, ray.b)) return true;
        return call(item, visit);
    }

    struct Cells {
        int i0, i1, j0, j1;
    };
    Cells cellsUnder(const btVector3& lo, const btVector3& hi) const {
        return {cellOf(lo[m_axis[0]], 0), cellOf(hi[m_axis[0]], 0), cellOf(lo[m_axis[1]], 1), cellOf(hi[m_axis[1]], 1)};
    }
    int cellOf(btScalar coordinate, int k) const {
        // Clamped as a float first: a coordinate far outside (or not a number) stays in range.
        const btScalar cell = (coordinate - m_origin[k]) * m_cellsPerMetre[k];
        if (!(cell > 0)) return 0;
        return cell >= static_cast<btScalar>(m_cells[k] - 1) ? m_cells[k] - 1 : static_cast<int>(cell);
    }
    static bool meets(const Item& item, const btVector3& lo, const btVector3& hi) {
        return item.lo[1] <= hi.y() && lo.y() <= item.hi[1] && item.lo[0] <= hi.x() && lo.x() <= item.hi[0] &&
               item.lo[2] <= hi.z() && lo.z() <= item.hi[2];
    }

    std::vector<Placed> m_objects;
    std::vector<Edges> m_edges;
    btScalar m_largestMeshMargin = 0;
    std::vector<Item> m_items;      ///< in order
    std::vector<int> m_everywhere;  ///< items met by every search, ascending
    int m_axis[2] = {0, 2};
    int m_across = 1; ///< the third axis, across the grid
    btScalar m_origin[2] = {0, 0};
    btScalar m_cellsPerMetre[2] = {1, 1};
    int m_cells[2] = {0, 0};
    std::vector<int> m_cellStart;  ///< cell c holds m_cellItems[m_cellStart[c] .. m_cellStart[c + 1])
    /// Cell c's items all lie within m_cellSpan[c] = {lowest, highest} across the grid
    /// (a level ray above the road passes over cells of road alone).
    std::vector<std::array<float, 2>> m_cellSpan;
    std::vector<int> m_cellItems;  ///< item indices, ascending within each cell
    std::vector<int> m_found;      ///< scratch of a search over several cells
};

template <typename F>
void StaticRayGrid::searchItems(const btVector3& lo, const btVector3& hi, F&& f) {
    if (m_items.empty()) return;
    const Cells q = cellsUnder(lo, hi);
    const int across = m_across;
    auto spanMissed = [&](std::size_t c) { return m_cellSpan[c][0] > hi[across] || lo[across] > m_cellSpan[c][1]; };
    if (q.i0 == q.i1 && q.j0 == q.j1) {
        // One cell (a wheel's ray): its items and the everywhere items, merged in order.
        const std::size_t c = static_cast<std::size_t>(q.j0) * m_cells[0] + q.i0;
        const int* a = m_cellItems.data() + m_cellStart[c];
        const int* aEnd = spanMissed(c) ? a : m_cellItems.data() + m_cellStart[c + 1];
        auto visit = [&](int k) { return !meets(m_items[k], lo, hi) || f(m_items[k]); };
        for (const int e : m_everywhere) {
            for (; a != aEnd && *a < e; ++a)
                if (!visit(*a)) return;
            if (!visit(e)) return;
        }
        for (; a != aEnd; ++a)
            if (!visit(*a)) return;
        return;
    }
    m_found.clear();
    for (int j = q.j0; j <= q.j1; ++j)
        for (int i = q.i0; i <= q.i1; ++i) {
            const std::size_t c = static_cast<std::size_t>(j) * m_cells[0] + i;
            if (spanMissed(c)) continue;
            for (int n = m_cellStart[c]; n < m_cellStart[c + 1]; ++n)
                if (meets(m_items[m_cellItems[n]], lo, hi)) m_found.push_back(m_cellItems[n]);
        }
    for (const int k : m_everywhere)
        if (meets(m_items[k], lo, hi)) m_found.push_back(k);
    std::sort(m_found.begin(), m_found.end());
    m_found.erase(std::unique(m_found.begin(), m_found.end()), m_found.end());
    for (const int k : m_found)
        if (!f(m_items[k])) return;
}

template <typename Visit>
void StaticRayGrid::searchRay(const btVector3& from, const btVector3& to, Visit&& visit) {
    const Ray ray = rayOf(from, to);
    searchItems(ray.lo, ray.hi, [&](const Item& item) { return callForRay(item, ray, visit); });
}

template <typename Visit>
void StaticRayGrid::searchRayAmong(const std::vector<int>& items, const btVector3& from, const btVector3& to, Visit&& visit) {
    const Ray ray = rayOf(from, to);
    for (const int k : items)
        if (const Item& item = m_items[static_cast<std::size_t>(k)]; meets(item, ray.lo, ray.hi) && !callForRay(item, ray, visit)) return;
}

} // namespace velox::physics_detail
