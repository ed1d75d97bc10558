#include "engine/navigation/nav_tile_check.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

namespace eng {

namespace {

// Detour lays a tile out as these arrays, one after the other, each padded to four bytes.
struct TileView {
    dtMeshHeader header;
    std::vector<float> verts;
    std::vector<dtPoly> polys;
    std::vector<dtLink> links;
    std::vector<dtPolyDetail> detailMeshes;
    std::vector<float> detailVerts;
    std::vector<unsigned char> detailTris;
    std::vector<dtBVNode> bvTree;
    std::vector<dtOffMeshConnection> offMeshCons;
};

constexpr std::uint64_t Align4(std::uint64_t n) {
    return (n + 3) & ~std::uint64_t{3};
}

// Copies the arrays out (the buffer may not be aligned for them); false when the counts and the
// size disagree, which would send Detour past the buffer.
bool Unpack(const unsigned char* data, std::int32_t size, TileView& t) {
    const dtMeshHeader& h = t.header;
    const std::uint64_t total = static_cast<std::uint64_t>(size);
    std::uint64_t at = Align4(sizeof(dtMeshHeader));
    bool fits = true;
    auto take = [&](auto& array, int count, int perItem = 1) {
        using Item = typename std::remove_reference_t<decltype(array)>::value_type;
        const std::uint64_t n = static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(perItem);
        const std::uint64_t bytes = n * sizeof(Item);
        if (!fits || bytes > total || at > total - bytes) {
            fits = false;
            return;
        }
        array.resize(static_cast<size_t>(n));
        if (bytes != 0) std::memcpy(array.data(), data + at, static_cast<size_t>(bytes));
        at += Align4(bytes);
    };
    take(t.verts, h.vertCount, 3);
    take(t.polys, h.polyCount);
    take(t.links, h.maxLinkCount);
    take(t.detailMeshes, h.detailMeshCount);
    take(t.detailVerts, h.detailVertCount, 3);
    take(t.detailTris, h.detailTriCount, 4);
    take(t.bvTree, h.bvNodeCount);
    take(t.offMeshCons, h.offMeshConCount);
    return fits && at == total;
}

// Far beyond any map, and small enough that squared distances between points stay finite in
// float: Detour's nearest-point search finds nothing (and reads through a null) when they don't.
constexpr float kMaxCoordinate = 1e6f;  // m

bool InRange(const float* v, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= kMaxCoordinate)) return false;
    return true;
}

std::string CheckHeader(const dtMeshHeader& h, const dtNavMeshParams& params) {
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0) return "a tile has a negative count";
    // Polygon references carry the index in maxPolys' bits; vertices are 16-bit indices.
    if (h.polyCount == 0 || h.polyCount > params.maxPolys) return "a tile's polygon count is out of range";
    if (h.vertCount > 0xffff) return "a tile has more vertices than 16-bit indices reach";
    // Detour threads its free list through the links, starting at the last one.
    if (h.maxLinkCount == 0) return "a tile has no room for links";
    if (h.offMeshBase < 0 || h.offMeshBase > h.polyCount || h.offMeshConCount != h.polyCount - h.offMeshBase)
        return "a tile's off-mesh connections do not match its polygons";
    if (h.detailMeshCount != h.offMeshBase) return "a tile's detail meshes do not match its polygons";
    // Neighbour lookups step one tile either way: keep the grid far from integer overflow.
    constexpr int kMaxTileCoordinate = 1 << 20;
    if (std::abs(h.x) > kMaxTileCoordinate || std::abs(h.y) > kMaxTileCoordinate || h.layer < 0 ||
        h.layer > 0xff)
        return "a tile's grid position is out of range";
    if (!InRange(h.bmin, 3) || !InRange(h.bmax, 3) || !std::isfinite(h.bvQuantFactor) ||
        h.bvQuantFactor < 0 || !std::isfinite(h.walkableHeight) || !std::isfinite(h.walkableRadius) ||
        !std::isfinite(h.walkableClimb))
        return "a tile has a number out of range";
    for (int axis = 0; axis < 3; ++axis) {
        if (h.bmin[axis] > h.bmax[axis]) return "a tile's bounds are inside out";
        // Queries quantise points inside the bounds to 16 bits with this factor.
        if (h.bvNodeCount > 0 && h.bvQuantFactor * (h.bmax[axis] - h.bmin[axis]) > 65535.0f)
            return "a tile's bounding-volume scale overflows";
    }
    return {};
}

std::string CheckPolygons(const TileView& t) {
    const dtMeshHeader& h = t.header;
    auto linkOk = [&](unsigned int link) {
        return link == DT_NULL_LINK || link < static_cast<unsigned int>(h.maxLinkCount);
    };
    for (int i = 0; i < h.polyCount; ++i) {
        const dtPoly& p = t.polys[static_cast<size_t>(i)];
        const bool offMesh = i >= h.offMeshBase;
        if (p.getType() != (offMesh ? DT_POLYTYPE_OFFMESH_CONNECTION : DT_POLYTYPE_GROUND))
            return "a polygon's type does not match its place in the tile";
        if (offMesh ? p.vertCount != 2 : (p.vertCount < 3 || p.vertCount > DT_VERTS_PER_POLYGON))
            return "a polygon has an impossible vertex count";
        if (!linkOk(p.firstLink)) return "a polygon's first link is past the links";
        for (int v = 0; v < p.vertCount; ++v) {
            if (p.verts[v] >= h.vertCount) return "a polygon's vertex is past the vertices";
            const unsigned short n = p.neis[v];
            if (!offMesh && n != 0 && (n & DT_EXT_LINK) == 0 && n > h.polyCount)
                return "a polygon's neighbour is past the polygons";
        }
    }
    for (const dtLink& link : t.links)
        if (!linkOk(link.next)) return "a link's next link is past the links";
    return {};
}

std::string CheckDetail(const TileView& t) {
    const dtMeshHeader& h = t.header;
    for (int i = 0; i < h.detailMeshCount; ++i) {
        const dtPolyDetail& d = t.detailMeshes[static_cast<size_t>(i)];
        // Nearest-point queries walk a polygon's detail triangles and take the closest edge found.
        if (d.triCount == 0) return "a detail mesh has no triangles";
        if (std::uint64_t{d.vertBase} + d.vertCount > static_cast<std::uint64_t>(h.detailVertCount))
            return "a detail mesh's vertices are past the detail vertices";
        if (std::uint64_t{d.triBase} + d.triCount > static_cast<std::uint64_t>(h.detailTriCount))
            return "a detail mesh's triangles are past the detail triangles";
        // A corner below the polygon's vertex count is one of its vertices, the rest detail ones.
        const int corners = t.polys[static_cast<size_t>(i)].vertCount + d.vertCount;
        bool boundary = false;
        for (unsigned int tri = d.triBase; tri < d.triBase + d.triCount; ++tri) {
            const unsigned char* corner = &t.detailTris[tri * 4];
            for (int k = 0; k < 3; ++k) {
                if (corner[k] >= corners) return "a detail triangle's corner is past its vertices";
                if (dtGetDetailTriEdgeFlags(corner[3], k) & DT_DETAIL_EDGE_BOUNDARY) boundary = true;
            }
        }
        // Off the polygon, the nearest point is sought on the edges marked as its boundary only.
        if (!boundary) return "a detail mesh has no boundary edge";
    }
    return {};
}

std::string CheckBvTree(const TileView& t) {
    const int count = t.header.bvNodeCount;
    for (int i = 0; i < count; ++i) {
        const int index = t.bvTree[static_cast<size_t>(i)].i;
        if (index >= 0 ? index >= t.header.polyCount : index < -(count - i))
            return "a bounding-volume node points past its array";
    }
    return {};
}

std::string CheckOffMesh(const TileView& t) {
    const dtMeshHeader& h = t.header;
    for (int i = 0; i < h.offMeshConCount; ++i) {
        const dtOffMeshConnection& c = t.offMeshCons[static_cast<size_t>(i)];
        if (c.poly != h.offMeshBase + i) return "an off-mesh connection names the wrong polygon";
        if (!InRange(c.pos, 6) || !(c.rad >= 0 && c.rad <= kMaxCoordinate))
            return "an off-mesh connection has a number out of range";
    }
    return {};
}

}  // namespace

std::string CheckNavTile(const unsigned char* data, std::int32_t size, const dtNavMeshParams& params) {
    TileView t;
    if (size < static_cast<std::int32_t>(sizeof(dtMeshHeader))) return "a tile is shorter than its header";
    std::memcpy(&t.header, data, sizeof t.header);
    if (t.header.magic != DT_NAVMESH_MAGIC || t.header.version != DT_NAVMESH_VERSION)
        return "a tile is not Detour data";
    if (std::string why = CheckHeader(t.header, params); !why.empty()) return why;
    if (!Unpack(data, size, t)) return "a tile's counts do not match its size";
    if (!InRange(t.verts.data(), t.verts.size()) || !InRange(t.detailVerts.data(), t.detailVerts.size()))
        return "a tile has a vertex out of range";
    for (auto check : {CheckPolygons, CheckDetail, CheckBvTree, CheckOffMesh})
        if (std::string why = check(t); !why.empty()) return why;
    return {};
}

}  // namespace eng
