/*
 * Turns triangles and agent settings into a Detour mesh, tile by tile. BuildNavMesh checks the
 * input, derives a Plan of grid sizes in cells, sorts the triangles into TileJobs and lets several
 * threads run Recast over the jobs. Back on the calling thread it gathers the finished tiles,
 * sizes the mesh to fit them and drops islands that no seed keeps. While the threads run, the Plan
 * is only read and each job is written by the one thread that claimed it, so no locks are needed.
 * The order matters: the later steps index vertices and areas unchecked, relying on InputProblem
 * having passed.
 */
#include "engine/navigation/nav_mesh_builder.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/navigation/nav_format.h"
#include "engine/navigation/nav_islands.h"

namespace eng {

namespace {

// Compared as a double in LayTiles, before the tile counts are narrowed to int.
constexpr double kMaxTileGrid = 65536;  // 256 x 256 tiles of 32 m: an 8 km map

// The release function is a template argument, so each Recast object is freed on whichever early
// return BuildTile takes.
template <class T, void (*Release)(T*)>
struct RecastDeleter {
    void operator()(T* p) const { Release(p); }
};
using Heightfield = std::unique_ptr<rcHeightfield, RecastDeleter<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, RecastDeleter<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, RecastDeleter<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, RecastDeleter<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, RecastDeleter<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// No bounds check: InputProblem must have accepted the indices first. Corner 1 of triangle 2 is
// indices[7]. The reference points into the geometry itself.
const Vec3& Corner(const NavGeometry& g, int triangle, int k) {
    return g
        .vertices[static_cast<size_t>(g.indices[3 * static_cast<size_t>(triangle) + static_cast<size_t>(k)])];
}

// The first thing wrong with the input, or nothing.
std::optional<std::string> InputProblem(const NavGeometry& g, const NavSettings& settings) {
    // Settings come first; the cell and tile sizes derived from them are used as divisors later
    // on.
    std::vector<std::string> problems;
    settings.Validate(problems);
    if (!problems.empty()) return "settings." + problems.front();
    if (g.empty()) return "the geometry has no triangles";
    if (g.indices.size() % 3 != 0)
        return "indices: expected whole triangles (a multiple of 3), found " +
               std::to_string(g.indices.size());
    if (!g.areas.empty() && g.areas.size() != static_cast<size_t>(g.triangleCount()))
        return "areas: expected one per triangle (" + std::to_string(g.triangleCount()) +
               ") or none, found " + std::to_string(g.areas.size());
    // One NaN or infinite coordinate would spoil the bounds and with them the whole tile grid.
    // Vertices that no triangle uses are checked too.
    for (size_t v = 0; v < g.vertices.size(); ++v)
        if (!std::isfinite(g.vertices[v].x) || !std::isfinite(g.vertices[v].y) ||
            !std::isfinite(g.vertices[v].z))
            return "vertices: expected finite points, found " + DescribePoint(g.vertices[v]) + " at " +
                   std::to_string(v);
    // This is what lets Corner and MakePlan index the vertices without checks of their own.
    for (size_t i = 0; i < g.indices.size(); ++i)
        if (g.indices[i] < 0 || static_cast<size_t>(g.indices[i]) >= g.vertices.size())
            return "indices: expected 0.." + std::to_string(static_cast<int>(g.vertices.size()) - 1) +
                   ", found " + std::to_string(g.indices[i]) + " in triangle " + std::to_string(i / 3);
    for (size_t t = 0; t < g.areas.size(); ++t)
        if (g.areas[t] >= kNavAreaCount && g.areas[t] != kNavAreaNotWalkable)
            return "areas: expected 0.." + std::to_string(kNavAreaCount - 1) +
                   " or 255 (not walkable), found " + std::to_string(g.areas[t]) + " on triangle " +
                   std::to_string(t);
    return std::nullopt;
}

// What every tile shares: the input in Recast's terms and the tile grid laid over it.
struct Plan {
    // A reference, so the geometry must outlive the plan.
    const NavGeometry& geometry;
    std::vector<unsigned char> recastAreas;  // per triangle: 0 = solid only, else our area + 1
    rcConfig config{};                       // bounds and size are per tile
    float tileWorld = 0.0f;                  // m
    float borderWorld = 0.0f;                // m: each tile sees this far into its neighbours
    Vec3 bmin{0.0f}, bmax{0.0f};
    int tilesX = 0, tilesZ = 0;
};

// Our geometry is left-handed, but a face pointing up has cross(b - a, c - a).y > 0 either way,
// which is the same test Recast makes: the winding is handed over unchanged.
std::vector<unsigned char> RecastAreas(const NavGeometry& g, float maxSlope) {
    // For a unit normal, y is the cosine of the face's slope. At 45 degrees minUp is about 0.707:
    // a normal with y 0.8 (about 37 degrees) passes, one with 0.6 (about 53 degrees) does not.
    const float minUp = std::cos(glm::radians(maxSlope));
    std::vector<unsigned char> out(static_cast<size_t>(g.triangleCount()), RC_NULL_AREA);
    for (int t = 0; t < g.triangleCount(); ++t) {
        const std::uint8_t area = g.areas.empty() ? kNavAreaDefault : g.areas[static_cast<size_t>(t)];
        const Vec3& a = Corner(g, t, 0);
        const Vec3 n = glm::cross(Corner(g, t, 1) - a, Corner(g, t, 2) - a);
        const float length = glm::length(n);
        // A degenerate triangle has length 0 and must not reach the division. Whatever fails here
        // keeps RC_NULL_AREA, so it still blocks space but carries no floor. The + 1 keeps our
        // area 0 apart from that null value.
        if (area != kNavAreaNotWalkable && length > 0.0f && n.y / length > minUp)
            out[static_cast<size_t>(t)] = static_cast<unsigned char>(area + 1);
    }
    return out;
}

// Converts metres to cells. Height and radius round up and climb rounds down, so rounding never
// grants the agent more than it was given. With the default settings: height 2.0 / 0.1 = 20 cells,
// climb 4, radius 2, border 5, tile 128, and so a grid 138 cells wide.
Plan MakePlan(const NavGeometry& g, const NavSettings& s) {
    Plan plan{g, RecastAreas(g, s.maxSlope)};
    rcConfig& c = plan.config;
    c.cs = s.cellSize;
    c.ch = s.cellHeight;
    c.walkableSlopeAngle = s.maxSlope;
    c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    c.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
    c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    c.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    c.maxSimplificationError = 1.3f;
    c.minRegionArea = 8 * 8;  // cells: specks smaller than this inside a tile are noise
    c.mergeRegionArea = 20 * 20;
    c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    c.detailSampleDist = 6.0f * s.cellSize;
    c.detailSampleMaxError = s.cellHeight;
    // A tile must be a whole number of cells, so its real side can differ from the setting: 10 m
    // at 0.3 m cells gives 33 cells, or 9.9 m. Later code therefore uses tileWorld, not
    // s.tileSize.
    c.tileSize = std::max(16, static_cast<int>(std::lround(s.tileSize / s.cellSize)));
    // Erosion near a tile's edge has to see walls up to one agent radius beyond it, or
    // neighbouring tiles would disagree along their seam.
    c.borderSize = c.walkableRadius + 3;
    c.width = c.height = c.tileSize + 2 * c.borderSize;
    plan.tileWorld = static_cast<float>(c.tileSize) * s.cellSize;
    plan.borderWorld = static_cast<float>(c.borderSize) * s.cellSize;

    // Bounds cover only vertices that triangles use, so a stray unused point cannot stretch the
    // grid. InputProblem has ensured there is a first index.
    plan.bmin = plan.bmax = g.vertices[static_cast<size_t>(g.indices.front())];
    for (int i : g.indices) {
        plan.bmin = glm::min(plan.bmin, g.vertices[static_cast<size_t>(i)]);
        plan.bmax = glm::max(plan.bmax, g.vertices[static_cast<size_t>(i)]);
    }
    // Recast rounds a surface up to the next cell top, so a floor lying on the height grid would
    // come out a whole cell high. Starting the grid half a cell lower puts such floors mid-cell,
    // and each tile's heights are lowered by that half cell again (see BuildTile).
    plan.bmin.y -= 0.5f * s.cellHeight;
    plan.bmax.y += s.agentHeight;  // headroom above the highest floor
    return plan;
}

// Lays the tile grid over the geometry, or says why it can't be done.
std::optional<std::string> LayTiles(Plan& plan) {
    const Vec3 extent = plan.bmax - plan.bmin;
    // At least one tile, even when the geometry has no extent along an axis. 70 m at 32 m per tile
    // gives 3.
    const double tilesX = std::max(1.0, std::ceil(double{extent.x} / plan.tileWorld));
    const double tilesZ = std::max(1.0, std::ceil(double{extent.z} / plan.tileWorld));
    const std::string span = std::to_string(static_cast<long long>(extent.x)) + " m x " +
                             std::to_string(static_cast<long long>(extent.z)) + " m x " +
                             std::to_string(static_cast<long long>(extent.y)) + " m";
    if (tilesX * tilesZ > kMaxTileGrid)
        return "the geometry spans " + span + ": more than " + std::to_string(kMaxTileGrid) +
               " tiles; use a larger tileSize or split the map";
    // Recast stores span heights in 13 bits and would flatten anything above silently.
    if (extent.y / plan.config.ch > static_cast<float>(RC_SPAN_MAX_HEIGHT))
        return "the geometry spans " + span + ": more than " + std::to_string(RC_SPAN_MAX_HEIGHT) +
               " cell heights; use a larger cellHeight";
    // The grid limit above has passed, so both counts and their product fit an int.
    plan.tilesX = static_cast<int>(tilesX);
    plan.tilesZ = static_cast<int>(tilesZ);
    return std::nullopt;
}

// One tile's work and its outcome. A set error means failure, a set result means success, and
// neither means the tile has nothing to walk on.
struct TileJob {
    int x = 0, z = 0;
    std::vector<int> triangles;
    std::optional<NavTileData> result;
    std::string error;
};

// Each triangle goes to every tile whose bordered bounds its own bounds touch.
std::vector<TileJob> BinTriangles(const Plan& plan) {
    // Row by row: tile (x, z) sits at z * tilesX + x until the empty ones are erased below.
    std::vector<TileJob> grid(static_cast<size_t>(plan.tilesX * plan.tilesZ));
    for (int z = 0; z < plan.tilesZ; ++z)
        for (int x = 0; x < plan.tilesX; ++x) {
            grid[static_cast<size_t>(z * plan.tilesX + x)].x = x;
            grid[static_cast<size_t>(z * plan.tilesX + x)].z = z;
        }
    const NavGeometry& g = plan.geometry;
    // First and last tile along one axis, widened by the border. With 32 m tiles and a 1.25 m
    // border, a triangle from 30.9 to 31 m reaches tiles 0 and 1, since 32.25 / 32 is above 1. The
    // clamp catches triangles on the outer edge, whose border would give tile -1 or one past the
    // last.
    auto tileRange = [&](float lo, float hi, float origin, int count) {
        const int first = static_cast<int>(std::floor((lo - plan.borderWorld - origin) / plan.tileWorld));
        const int last = static_cast<int>(std::floor((hi + plan.borderWorld - origin) / plan.tileWorld));
        return std::pair{std::clamp(first, 0, count - 1), std::clamp(last, 0, count - 1)};
    };
    for (int t = 0; t < g.triangleCount(); ++t) {
        const Vec3 lo = glm::min(Corner(g, t, 0), glm::min(Corner(g, t, 1), Corner(g, t, 2)));
        const Vec3 hi = glm::max(Corner(g, t, 0), glm::max(Corner(g, t, 1), Corner(g, t, 2)));
        const auto [x0, x1] = tileRange(lo.x, hi.x, plan.bmin.x, plan.tilesX);
        const auto [z0, z1] = tileRange(lo.z, hi.z, plan.bmin.z, plan.tilesZ);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                grid[static_cast<size_t>(z * plan.tilesX + x)].triangles.push_back(t);
    }
    // After this a job's position no longer tells its tile, which is why x and z are stored in the
    // job.
    std::erase_if(grid, [](const TileJob& j) { return j.triangles.empty(); });
    return grid;
}

// Recast's steps for one tile; an empty result is a tile with nothing walkable on it.
void BuildTile(const Plan& plan, const NavSettings& s, TileJob& job) {
    rcContext ctx(false);  // no log lines or timers: failures are reported once, by the caller
    rcConfig c = plan.config;
    // The tile's own square plus a border on both sides. By default tile 1 runs from 30.75 to
    // 65.25 m past the origin: 34.5 m, the 138 cells set in MakePlan.
    c.bmin[0] = plan.bmin.x + static_cast<float>(job.x) * plan.tileWorld - plan.borderWorld;
    c.bmin[1] = plan.bmin.y;
    c.bmin[2] = plan.bmin.z + static_cast<float>(job.z) * plan.tileWorld - plan.borderWorld;
    c.bmax[0] = c.bmin[0] + plan.tileWorld + 2.0f * plan.borderWorld;
    c.bmax[1] = plan.bmax.y;
    c.bmax[2] = c.bmin[2] + plan.tileWorld + 2.0f * plan.borderWorld;
    auto fail = [&](const char* step) {
        job.error = std::string(step) + " failed in tile " + std::to_string(job.x) + "," +
                    std::to_string(job.z) + " (out of memory?)";
    };

    Heightfield solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch))
        return fail("heightfield");
    const NavGeometry& g = plan.geometry;
    // Recast reads three floats from each pointer, so a Vec3 must hold x, y and z side by side.
    // Triangles with area 0 are drawn as well, as they can block the space above a floor.
    for (int t : job.triangles)
        if (!rcRasterizeTriangle(&ctx, &Corner(g, t, 0).x, &Corner(g, t, 1).x, &Corner(g, t, 2).x,
                                 plan.recastAreas[static_cast<size_t>(t)], *solid, c.walkableClimb))
            return fail("rasterisation");
    // This filter can make spans walkable again, so it has to run before the two that take
    // walkability away.
    rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

    CompactHeightfield compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *compact))
        return fail("compaction");
    // Nothing below reads the solid heightfield; freeing it now lowers peak memory while other
    // threads hold tiles of their own.
    solid.reset();
    // Shrinks the floor by the agent radius before regions are formed, so the polygons already
    // keep an agent's centre off the walls.
    if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *compact)) return fail("erosion");
    // rcBuildRegions grows its regions from this field and needs it built first.
    if (!rcBuildDistanceField(&ctx, *compact)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *compact, c.borderSize, c.minRegionArea, c.mergeRegionArea))
        return fail("regions");

    ContourSet contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours))
        return fail("contours");
    // Leaves both error and result unset, which the caller takes as an empty tile.
    if (contours->nconts == 0) return;
    PolyMesh polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, c.maxVertsPerPoly, *polys)) return fail("polygons");
    PolyMeshDetail detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, c.detailSampleDist, c.detailSampleMaxError, *detail))
        return fail("detail mesh");
    if (polys->npolys == 0) return;
    // Detour would refuse such a tile anyway; testing here gives a message that names the remedy.
    if (polys->nverts >= 0xffff) {
        job.error = "tile " + std::to_string(job.x) + "," + std::to_string(job.z) +
                    " has too many vertices for Detour; use a smaller tileSize";
        return;
    }

    // Detour skips polygons whose flags are 0, so every area has a bit of its own.
    for (int p = 0; p < polys->npolys; ++p)
        polys->flags[p] = static_cast<unsigned short>(1u << (polys->areas[p] - 1));

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    // Detour gets the shifted area, while the flag bit uses our own number: area 3 is stored as 4
    // with flag 1 << 3 = 8.
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in metres, unlike the cell counts in rcConfig.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.maxClimb;
    params.tileX = job.x;
    params.tileY = job.z;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    // Takes back the half cell by which MakePlan lowered the grid. Polygon vertices are stored in
    // cells relative to bmin, so moving bmin moves them; detail vertices are world positions and
    // are shifted one by one.
    params.bmin[1] -= 0.5f * c.ch;
    params.bmax[1] -= 0.5f * c.ch;
    for (int v = 0; v < detail->nverts; ++v) detail->verts[3 * v + 1] -= 0.5f * c.ch;
    params.cs = c.cs;
    params.ch = c.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return fail("Detour tile data");
    // The buffer comes from dtAlloc, so it goes straight into the owner that calls dtFree.
    job.result.emplace();
    job.result->bytes.reset(data);
    job.result->size = size;
}

// Threads claim jobs through a shared counter, so each index goes to exactly one of them and a
// slow tile does not hold up the rest. The vector must not be resized meanwhile.
void BuildTiles(const Plan& plan, const NavSettings& s, std::vector<TileJob>& jobs) {
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < jobs.size(); i = next++) BuildTile(plan, s, jobs[i]);
    };
    // The calling thread counts as one: 3 jobs on 8 cores start 2 workers. hardware_concurrency
    // may return 0, hence the max.
    const size_t threads = std::min<size_t>(jobs.size(), std::max(1u, std::thread::hardware_concurrency()));
    // Declared after next and work, so it is destroyed before them. Each jthread joins on
    // destruction, which means that every tile is done when the function returns.
    std::vector<std::jthread> workers;
    try {
        for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads to be had: the ones running (and this one) share the tiles.
    }
    work();
}

// 5 gives 8, 8 stays 8, and 0 or 1 gives 1. Expects v to be at most 2^31.
unsigned int NextPowerOfTwo(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Counts trailing zero bits, which is the logarithm only for an exact power of two: 8 gives 3.
int Log2(unsigned int powerOfTwo) {
    return std::countr_zero(powerOfTwo);
}

void LogFailure(const std::string& why) {
    LogError("Navigation mesh not built: " + why);
}

}  // namespace

// Each failure logs once and returns null. A tile without a result is no failure unless all tiles
// are like that.
std::shared_ptr<NavMesh> BuildNavMesh(const NavGeometry& geometry, const NavSettings& settings) {
    if (auto problem = InputProblem(geometry, settings)) {
        LogFailure(*problem);
        return nullptr;
    }
    Plan plan = MakePlan(geometry, settings);
    if (auto problem = LayTiles(plan)) {
        LogFailure(*problem);
        return nullptr;
    }
    std::vector<TileJob> jobs = BinTriangles(plan);
    BuildTiles(plan, settings, jobs);

    std::vector<NavTileData> tiles;
    unsigned int maxPolys = 1;
    for (TileJob& job : jobs) {
        // One failed tile rejects the whole mesh rather than leaving a hole in it; only the first
        // error is logged.
        if (!job.error.empty()) {
            LogFailure(job.error);
            return nullptr;
        }
        if (!job.result) continue;
        // Detour tile data begins with its dtMeshHeader.
        const auto* header = reinterpret_cast<const dtMeshHeader*>(job.result->bytes.get());
        maxPolys = std::max(maxPolys, static_cast<unsigned int>(header->polyCount));
        tiles.push_back(std::move(*job.result));
    }
    if (tiles.empty()) {
        LogFailure("nothing in the geometry is walkable for this agent");
        return nullptr;
    }
    dtNavMeshParams params{};
    rcVcopy(params.orig, &plan.bmin.x);
    params.tileWidth = params.tileHeight = plan.tileWorld;
    // Both limits become powers of two because references give tile and polygon whole bits. 300
    // tiles and 1000 polygons become 512 and 1024: 9 + 10 = 19 bits, which fits. 1024 tiles of
    // 8192 polygons need 23 and are refused below.
    params.maxTiles = static_cast<int>(NextPowerOfTwo(static_cast<unsigned int>(tiles.size())));
    params.maxPolys = static_cast<int>(NextPowerOfTwo(maxPolys));
    // 32-bit polygon references leave 22 bits for tile and polygon once 10 go to the salt.
    if (Log2(static_cast<unsigned int>(params.maxTiles)) + Log2(static_cast<unsigned int>(params.maxPolys)) >
        22) {
        LogFailure(std::to_string(tiles.size()) + " tiles of up to " + std::to_string(maxPolys) +
                   " polygons are too many for 32-bit polygon references; use coarser cells");
        return nullptr;
    }
    std::string error;
    std::shared_ptr<NavMesh> mesh =
        NavMesh::FromTiles(settings, geometry.Hash(settings), params, std::move(tiles), false, error);
    if (!mesh) {
        LogFailure(error);
        return nullptr;
    }
    const Vec3 reach(2.0f * settings.agentRadius, settings.agentHeight, 2.0f * settings.agentRadius);
    // Changes the assembled mesh in place, so it has to happen before anyone else gets the
    // pointer. Seeds that find no floor lead to a warning, not a failed build.
    const std::vector<Vec3> stranded = DropUnseededIslands(*mesh->detour(), geometry.seeds, reach);
    if (!stranded.empty())
        LogWarning("Navigation mesh: " + std::to_string(stranded.size()) +
                   " seed point(s) stand on no walkable surface, e.g. " + DescribePoint(stranded.front()) +
                   "; they keep no island");
    return mesh;
}

}  // namespace eng
