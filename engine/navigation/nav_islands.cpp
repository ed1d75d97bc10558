/*
 * Finds the connected islands of a Detour mesh and switches off those no seed stands on. The
 * Islands constructor gives each polygon a dense index and floods along the links to label it,
 * summing each island's area on the way. DropUnseededIslands then looks up the polygon near each
 * seed, marks its island as kept, and clears the flags of the others. The polygons stay in the
 * mesh, so references and links remain as they were.
 */
#include "engine/navigation/nav_islands.h"

#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Shoelace sum over X and Z, so slopes count by their ground footprint. A 2 by 3 rectangle sums to
// 12 either way round, up to sign, and gives 6.
float PolyArea(const dtMeshTile& tile, const dtPoly& poly) {
    float twice = 0.0f;
    for (int j = 0, k = poly.vertCount - 1; j < poly.vertCount; k = j++) {
        const float* a = &tile.verts[poly.verts[k] * 3];
        const float* b = &tile.verts[poly.verts[j] * 3];
        twice += a[0] * b[2] - b[0] * a[2];
    }
    return 0.5f * std::fabs(twice);
}

// Polygons numbered densely across tiles, and which island each belongs to.
class Islands {
  public:
    explicit Islands(const dtNavMesh& mesh)
        : mesh_(mesh), firstIndex_(static_cast<size_t>(mesh.getMaxTiles()), 0) {
        int total = 0;
        for (int t = 0; t < mesh.getMaxTiles(); ++t) {
            // Running totals: tiles with 3, 0 and 5 polygons start at 0, 3 and 3, so polygon 1 of
            // the third tile has index 4.
            firstIndex_[static_cast<size_t>(t)] = total;
            if (const dtMeshTile* tile = mesh.getTile(t); tile->header != nullptr)
                total += tile->header->polyCount;
        }
        island_.assign(static_cast<size_t>(total), -1);
        ForEachPoly([&](dtPolyRef ref) {
            // The next id is the number of areas so far. Flood appends exactly one area, which
            // keeps ids and area_ aligned.
            if (island_[Index(ref)] < 0) Flood(ref, static_cast<int>(area_.size()));
        });
    }

    template <class F>
    void ForEachPoly(F&& visit) const {
        for (int t = 0; t < mesh_.getMaxTiles(); ++t) {
            const dtMeshTile* tile = mesh_.getTile(t);
            if (tile->header == nullptr) continue;
            const dtPolyRef base = mesh_.getPolyRefBase(tile);
            for (int p = 0; p < tile->header->polyCount; ++p) visit(base | static_cast<dtPolyRef>(p));
        }
    }

    int IslandOf(dtPolyRef ref) const { return island_[Index(ref)]; }
    int count() const { return static_cast<int>(area_.size()); }
    int Largest() const {
        // Needs at least one island; a tie goes to the one found first.
        return static_cast<int>(std::max_element(area_.begin(), area_.end()) - area_.begin());
    }

  private:
    size_t Index(dtPolyRef ref) const {
        unsigned int salt = 0, tile = 0, poly = 0;
        mesh_.decodePolyId(ref, salt, tile, poly);
        return static_cast<size_t>(firstIndex_[tile]) + poly;
    }

    void Flood(dtPolyRef start, int id) {
        float area = 0.0f;
        std::vector<dtPolyRef> open{start};
        island_[Index(start)] = id;
        while (!open.empty()) {
            const dtPolyRef ref = open.back();
            open.pop_back();
            const dtMeshTile* tile = nullptr;
            const dtPoly* poly = nullptr;
            // The unchecked lookup is fine because references come only from ForEachPoly or from
            // the mesh's own links.
            mesh_.getTileAndPolyByRefUnsafe(ref, &tile, &poly);
            area += PolyArea(*tile, *poly);
            for (unsigned int k = poly->firstLink; k != DT_NULL_LINK; k = tile->links[k].next) {
                const dtPolyRef next = tile->links[k].ref;
                if (next == 0 || island_[Index(next)] >= 0) continue;
                // Labelled when pushed, not when popped, so a polygon reached from two neighbours
                // is queued and its area counted only once.
                island_[Index(next)] = id;
                open.push_back(next);
            }
        }
        area_.push_back(area);
    }

    const dtNavMesh& mesh_;
    std::vector<int> firstIndex_;
    std::vector<int> island_;
    std::vector<float> area_;
};

}  // namespace

std::vector<Vec3> DropUnseededIslands(dtNavMesh& mesh, std::span<const Vec3> seeds, Vec3 reach) {
    const Islands islands(mesh);
    if (islands.count() == 0) return {seeds.begin(), seeds.end()};

    std::vector<bool> keep(static_cast<size_t>(islands.count()), false);
    std::vector<Vec3> stranded;
    dtNavMeshQuery query;
    query.init(&mesh, 64);  // nearest-polygon lookups need no search nodes to speak of
    const dtQueryFilter everything;
    for (const Vec3& seed : seeds) {
        dtPolyRef ref = 0;
        float nearest[3];
        query.findNearestPoly(&seed.x, &reach.x, &everything, &ref, nearest);
        if (ref != 0)
            keep[static_cast<size_t>(islands.IslandOf(ref))] = true;
        else
            stranded.push_back(seed);
    }
    // Also applies when seeds were given but all are stranded; they are still returned to the
    // caller.
    if (std::find(keep.begin(), keep.end(), true) == keep.end())
        keep[static_cast<size_t>(islands.Largest())] = true;

    // Flags are cleared only after every seed has been looked up, since the query skips polygons
    // with flags 0.
    islands.ForEachPoly([&](dtPolyRef ref) {
        if (!keep[static_cast<size_t>(islands.IslandOf(ref))]) mesh.setPolyFlags(ref, 0);
    });
    return stranded;
}

}  // namespace eng
