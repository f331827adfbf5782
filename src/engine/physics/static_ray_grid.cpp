#include "engine/physics/static_ray_grid.h"

#include "engine/physics/grid_mesh_shape.h"

#include <cmath>

namespace velox::physics_detail {

namespace {

/// About this many cells per item: a wheel's ray then falls in one cell of a few items.
constexpr float kCellsPerItem = 4.f;
constexpr int kMaxCellsPerAxis = 4096;
/// An item covering more cells than this (a ground under the whole track) is met by
/// every search rather than listed in each of its cells.
constexpr long kMaxCellsPerItem = 256;

/// The mesh of an object placed as built, so its triangles stand where the mesh has them.
const GridMeshShape* placedAsBuilt(const btCollisionObject& o) {
    const GridMeshShape* mesh = GridMeshShape::of(*o.getCollisionShape());
    const btTransform& place = o.getWorldTransform();
    if (!mesh || !mesh->gridded() || !GridMeshShape::placedAsBuilt(place)) return nullptr;
    return mesh;
}

bool finiteBox(const btVector3& lo, const btVector3& hi) {
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(lo[k]) || !std::isfinite(hi[k])) return false;
    return true;
}

} // namespace

int StaticRayGrid::edgesOf(const btVector3 c[3]) {
    // A ray-triangle test takes a hit up to a little way past an edge: 1e-4 of the
    // triangle's height over that edge. The margin covers it for the shortest edge, and
    // the rounding here and in the test many times over. Seen from above, a point can
    // only come nearer an edge than it is: beyond by more than the margin there, it is
    // beyond in the triangle's own plane too.
    const btVector3 e[3] = {c[1] - c[0], c[2] - c[1], c[0] - c[2]};
    const double twiceArea = e[0].cross(c[2] - c[0]).length();
    const double shortest = std::min({e[0].length(), e[1].length(), e[2].length()});
    if (!(shortest > 0) || !(twiceArea > 0)) return -1;
    const double margin = 1e-4 * twiceArea / shortest + 0.005;
    double p[3][2];
    for (int k = 0; k < 3; ++k) {
        p[k][0] = c[k][m_axis[0]];
        p[k][1] = c[k][m_axis[1]];
    }
    const double turn = (p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[1][1] - p[0][1]) * (p[2][0] - p[0][0]);
    if (std::abs(turn) < 1e-4) return -1; // edge-on from above (a wall): no edges to tell by
    Edges edges;
    for (int k = 0; k < 3; ++k) {
        const double* a = p[k];
        const double* b = p[(k + 1) % 3];
        // The outward normal: to the right of an edge going round anticlockwise.
        double nx = b[1] - a[1], ny = a[0] - b[0];
        if (turn < 0) nx = -nx, ny = -ny;
        const double length = std::hypot(nx, ny);
        nx /= length;
        ny /= length;
        edges.normal[k][0] = static_cast<float>(nx);
        edges.normal[k][1] = static_cast<float>(ny);
        edges.offset[k] = static_cast<float>(nx * a[0] + ny * a[1] + margin);
    }
    m_edges.push_back(edges);
    return static_cast<int>(m_edges.size()) - 1;
}

void StaticRayGrid::gather(const btVector3& lo, const btVector3& hi, std::vector<int>& items) {
    items.clear();
    searchItems(lo, hi, [&](const Item& item) {
        items.push_back(static_cast<int>(&item - m_items.data()));
        return true;
    });
}

void StaticRayGrid::build(const std::vector<const btCollisionObject*>& objects) {
    m_objects.clear();
    m_items.clear();
    m_everywhere.clear();
    m_cellStart.clear();
    m_cellSpan.clear();
    m_cellItems.clear();
    m_edges.clear();
    m_largestMeshMargin = 0;

    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    auto add = [&](const btVector3& itemLo, const btVector3& itemHi, int leaf) {
        if (!finiteBox(itemLo, itemHi)) return; // no ray meets it
        lo.setMin(itemLo);
        hi.setMax(itemHi);
        Item item;
        for (int k = 0; k < 3; ++k) {
            item.lo[k] = itemLo[k];
            item.hi[k] = itemHi[k];
        }
        item.object = static_cast<int>(m_objects.size()) - 1;
        item.leaf = leaf;
        item.edges = -1;
        m_items.push_back(item);
    };
    for (const btCollisionObject* o : objects) {
        const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
        if (!proxy) continue;
        const GridMeshShape* mesh = placedAsBuilt(*o);
        m_objects.push_back({o, mesh});
        if (mesh) {
            m_largestMeshMargin = std::max(m_largestMeshMargin, mesh->getMargin());
            btVector3 leafLo, leafHi;
            for (int leaf = 0; leaf < mesh->leafCount(); ++leaf) {
                mesh->leafBox(leaf, leafLo, leafHi);
                add(leafLo, leafHi, leaf);
            }
        } else {
            add(proxy->m_aabbMin, proxy->m_aabbMax, -1);
        }
    }
    if (m_items.empty()) return;

    // The grid lies over the two widest axes of everything's box.
    const btVector3 extent = hi - lo;
    const int narrowest = extent.minAxis();
    m_axis[0] = narrowest == 0 ? 1 : 0;
    m_axis[1] = narrowest == 2 ? 1 : 2;
    m_across = narrowest;
    const float a = std::max(extent[m_axis[0]], btScalar(1e-3)), b = std::max(extent[m_axis[1]], btScalar(1e-3));
    float cell = std::sqrt(a * b / (kCellsPerItem * static_cast<float>(m_items.size())));
    cell = std::max({cell, a / kMaxCellsPerAxis, b / kMaxCellsPerAxis});
    for (int k = 0; k < 2; ++k) {
        m_cells[k] = std::clamp(static_cast<int>(std::ceil((k == 0 ? a : b) / cell)), 1, kMaxCellsPerAxis);
        m_origin[k] = lo[m_axis[k]];
        m_cellsPerMetre[k] = static_cast<btScalar>(m_cells[k]) / (k == 0 ? a : b);
    }

    // The triangles' edges seen from above, now that the grid's axes are known.
    struct Corners : btTriangleCallback {
        btVector3 at[3];
        void processTriangle(btVector3* t, int, int) override { std::copy(t, t + 3, at); }
    } corners;
    for (Item& item : m_items)
        if (item.leaf >= 0) {
            m_objects[static_cast<std::size_t>(item.object)].mesh->reportLeaf(corners, item.leaf);
            item.edges = edgesOf(corners.at);
        }

    // Each item goes into every cell its box covers; counted first, then filled in item
    // order, so each cell's list is ascending.
    std::vector<Cells> under(m_items.size());
    m_cellStart.assign(static_cast<std::size_t>(m_cells[0]) * m_cells[1] + 1, 0);
    for (std::size_t n = 0; n < m_items.size(); ++n) {
        const Item& item = m_items[n];
        const Cells q = under[n] = cellsUnder(btVector3(item.lo[0], item.lo[1], item.lo[2]), btVector3(item.hi[0], item.hi[1], item.hi[2]));
        if (static_cast<long>(q.i1 - q.i0 + 1) * (q.j1 - q.j0 + 1) > kMaxCellsPerItem) {
            m_everywhere.push_back(static_cast<int>(n));
            under[n] = {0, -1, 0, -1};
            continue;
        }
        for (int j = q.j0; j <= q.j1; ++j)
            for (int i = q.i0; i <= q.i1; ++i) ++m_cellStart[static_cast<std::size_t>(j) * m_cells[0] + i + 1];
    }
    for (std::size_t c = 1; c < m_cellStart.size(); ++c) m_cellStart[c] += m_cellStart[c - 1];
    m_cellItems.resize(static_cast<std::size_t>(m_cellStart.back()));
    // An empty cell's span is empty (lowest above highest): every search passes over it.
    m_cellSpan.assign(m_cellStart.size() - 1, {BT_LARGE_FLOAT, -BT_LARGE_FLOAT});
    std::vector<int> fill(m_cellStart.begin(), m_cellStart.end() - 1);
    for (std::size_t n = 0; n < m_items.size(); ++n)
        for (int j = under[n].j0; j <= under[n].j1; ++j)
            for (int i = under[n].i0; i <= under[n].i1; ++i) {
                const std::size_t c = static_cast<std::size_t>(j) * m_cells[0] + i;
                m_cellItems[fill[c]++] = static_cast<int>(n);
                m_cellSpan[c][0] = std::min(m_cellSpan[c][0], m_items[n].lo[m_across]);
                m_cellSpan[c][1] = std::max(m_cellSpan[c][1], m_items[n].hi[m_across]);
            }
}

} // namespace velox::physics_detail
