/*
 * Checks how navigation meshes are built from geometry, which inputs are refused, which islands
 * are kept and how built meshes are cached. The build tests call NavMesh::Build directly or
 * through NavWorld and look at the mesh, the paths it gives and the log. The cache tests share a
 * fixture with a directory of its own per test: they build once, let the mesh go so that memory no
 * longer holds it, tamper with the file or leave it alone, and build again to see whether disk was
 * used. A refused file must cost exactly one log line and still leave a working mesh.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "engine/core/cache_load_guard.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_file.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace {

using eng::NavGeometry;
using eng::NavMesh;
using eng::NavPathStatus;
using eng::NavSettings;
using test::Vec2;
using test::Vec3;

TEST(NavMeshBuild, FloorWithObstacleGivesAPathAroundIt) {
    test::NavWorld nav(test::FloorWithObstacle());
    ASSERT_NE(nav.service.navMesh(), nullptr);
    EXPECT_GT(nav.service.navMesh()->walkablePolygonCount(), 0);

    const eng::NavPath path = nav.service.CalculatePath(Vec3(0, 0, -7), Vec3(0, 0, 7));
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Start and end alone make two corners, so a route with at least one turn has three or more.
    ASSERT_GE(path.corners.size(), 3u) << "a straight line would cross the block";
    // Corners are joined by straight lines, so checking points along every leg covers the path.
    const float clearance = NavSettings{}.agentRadius - NavSettings{}.cellSize;
    // Each leg is sampled in steps of a twentieth of its length. The clearance is a cell less than
    // the agent's radius because the mesh edge follows whole cells.
    for (size_t i = 0; i + 1 < path.corners.size(); ++i)
        for (float t = 0.0f; t <= 1.0f; t += 0.05f)
            EXPECT_GE(test::DistanceToObstacle(glm::mix(path.corners[i], path.corners[i + 1], t)), clearance);
    // A path that gave up partway would end short of the goal, so the last corner has to be the
    // goal itself.
    EXPECT_NEAR(path.corners.back().z, 7.0f, 1e-3f);
}

// The geometry is made by a function so that it is built inside the test that uses it and not
// while the static table is set up.
struct SurfaceCase {
    const char* name;
    std::function<NavGeometry()> make;
    bool walkable;
};

class NavMeshSurface : public ::testing::TestWithParam<SurfaceCase> {};

// Recast keeps only faces it sees as counter-clockwise from above in its right-handed terms; our
// floors face up by our own left-handed winding, and must come out walkable.
TEST_P(NavMeshSurface, OnlyUpwardFacesWithinTheSlopeAreWalkable) {
    eng::LogCapture log;
    const std::shared_ptr<const NavMesh> mesh = NavMesh::Build(GetParam().make(), NavSettings{});
    // Build returns null when no walkable surface is left, and the log must then say so exactly
    // once.
    EXPECT_EQ(mesh != nullptr, GetParam().walkable);
    EXPECT_EQ(log.Count("nothing in the geometry is walkable"), GetParam().walkable ? 0 : 1);
}

// Scaling x by -1 gives the matrix a negative determinant, which reverses the winding of each
// triangle it transforms.
const glm::mat4 kMirrorX = glm::scale(glm::mat4(1.0f), Vec3(-1, 1, 1));
const Vec3 kQuadCorners[] = {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};  // clockwise from above
// The same two triangles appear in both lists. Swapping the last two indices of each turns its
// face from up to down.
const int kQuadUp[] = {0, 1, 2, 0, 2, 3};
const int kQuadDown[] = {0, 2, 1, 0, 3, 2};

const SurfaceCase kSurfaces[] = {
    {"QuadFacingUp", [] { return test::Floor(10); }, true},
    {"QuadTurnedOver",
     [] {
         NavGeometry g;
         // Half a turn about x leaves the quad in place but with its face pointing down.
         g.AddQuad(Vec3(0), Vec2(10), eng::Euler(Vec3(180, 0, 0)));
         return g;
     },
     false},
    {"MeshWoundClockwiseFromAbove",
     [] {
         NavGeometry g;
         g.AddMesh(kQuadCorners, kQuadUp, glm::mat4(1.0f));
         return g;
     },
     true},
    {"MeshWoundTheOtherWay",
     [] {
         NavGeometry g;
         g.AddMesh(kQuadCorners, kQuadDown, glm::mat4(1.0f));
         return g;
     },
     false},
    {"MirroredMeshStillFacesUp",
     [] {
         NavGeometry g;
         // AddMesh has to make up for the winding the mirror reverses. Without that, these upward
         // faces would come out as if wound the other way and be dropped.
         g.AddMesh(kQuadCorners, kQuadUp, kMirrorX);
         return g;
     },
     true},
    {"TopOfABox",
     [] {
         NavGeometry g;
         // Centred at y = -0.5 and 1 m tall, the box has its top at y = 0. The 30 degree turn is
         // about the vertical, so that top stays level.
         g.AddBox(Vec3(0, -0.5f, 0), Vec3(10, 1, 10), eng::Euler(Vec3(0, 30, 0)));
         return g;
     },
     true},
    {"RampSteeperThanTheSlopeLimit",
     [] {
         NavGeometry g;
         // This 50 degree ramp and the 30 degree one below lie on either side of the default slope
         // limit.
         g.AddQuad(Vec3(0), Vec2(10), eng::Euler(Vec3(50, 0, 0)));
         return g;
     },
     false},
    {"RampWithinTheSlopeLimit",
     [] {
         NavGeometry g;
         g.AddQuad(Vec3(0), Vec2(10), eng::Euler(Vec3(30, 0, 0)));
         return g;
     },
     true},
    {"FloorMarkedNotWalkable",
     [] {
         NavGeometry g;
         // The face points up and is level, so only its area can be what rules it out.
         g.AddQuad(Vec3(0), Vec2(10), eng::Quat(1, 0, 0, 0), eng::kNavAreaNotWalkable);
         return g;
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, NavMeshSurface, ::testing::ValuesIn(kSurfaces),
                         [](const auto& info) { return std::string(info.param.name); });

// Each case spoils one thing in an otherwise valid floor or its settings. The last field is text
// the log line must contain, which ties the refusal to the input that caused it.
struct BadInputCase {
    const char* name;
    std::function<void(NavGeometry&, NavSettings&)> spoil;
    const char* mentions;
};

class NavMeshBadInput : public ::testing::TestWithParam<BadInputCase> {};

TEST_P(NavMeshBadInput, IsRefusedWithOneLine) {
    NavGeometry geometry = test::Floor();
    NavSettings settings;
    GetParam().spoil(geometry, settings);
    eng::LogCapture log;
    EXPECT_EQ(NavMesh::Build(geometry, settings), nullptr);
    // One line in total, so a bad input must stop the build at the first complaint and not set off
    // others further on.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Navigation mesh not built")) << log.Lines()[0];
    EXPECT_TRUE(log.Contains(GetParam().mentions)) << log.Lines()[0];
}

// Cases that edit an entry in place, such as indices[4] or areas[1], rely on the floor's quad
// being two triangles with six indices and an area each.
const BadInputCase kBadInputs[] = {
    {"NoTriangles", [](NavGeometry& g, NavSettings&) { g = {}; }, "no triangles"},
    {"IndexOutOfRange", [](NavGeometry& g, NavSettings&) { g.indices[4] = 99; }, "indices"},
    {"NegativeIndex", [](NavGeometry& g, NavSettings&) { g.indices[0] = -1; }, "indices"},
    {"PartTriangle", [](NavGeometry& g, NavSettings&) { g.indices.push_back(0); }, "indices"},
    {"UnknownArea", [](NavGeometry& g, NavSettings&) { g.areas[1] = 40; }, "areas"},
    {"AreaCountMismatch", [](NavGeometry& g, NavSettings&) { g.areas.push_back(0); }, "areas"},
    {"NotANumber",
     [](NavGeometry& g, NavSettings&) { g.vertices[2].y = std::numeric_limits<float>::quiet_NaN(); },
     "vertices"},
    {"FarTooWide",
     [](NavGeometry& g, NavSettings&) {
         // One small triangle ten thousand kilometres away stretches the bounds while adding
         // hardly any geometry. Floats near 1e7 are still 1 apart, so the triangle keeps its 1 m
         // sides.
         g.AddTriangle(Vec3(1e7f, 0, 0), Vec3(1e7f, 0, 1), Vec3(1e7f + 1, 0, 0));
     },
     "tileSize"},
    {"FarTooTall",
     [](NavGeometry& g, NavSettings&) {
         // A triangle 2000 m up makes the bounds too tall to count in cells, so the message points
         // to cellHeight, the setting that decides that count.
         g.AddTriangle(Vec3(0, 2000, 0), Vec3(0, 2000, 1), Vec3(1, 2000, 0));
     },
     "cellHeight"},
    {"ZeroCellSize", [](NavGeometry&, NavSettings& s) { s.cellSize = 0; }, "settings.cellSize"},
    {"AgentShorterThanThreeCells", [](NavGeometry&, NavSettings& s) { s.agentHeight = 0.2f; },
     "settings.agentHeight"},
    {"ClimbAboveHeight", [](NavGeometry&, NavSettings& s) { s.maxClimb = 3; }, "settings.maxClimb"},
    {"TinyTiles", [](NavGeometry&, NavSettings& s) { s.tileSize = 1; }, "settings.tileSize"},
    {"EndlessRadius",
     [](NavGeometry&, NavSettings& s) { s.agentRadius = std::numeric_limits<float>::infinity(); },
     "settings.agentRadius"},
    {"SteeperThanAWall", [](NavGeometry&, NavSettings& s) { s.maxSlope = 90; }, "settings.maxSlope"},
};

INSTANTIATE_TEST_SUITE_P(Table, NavMeshBadInput, ::testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A 4 m cube on the floor has a walkable roof no agent can reach.
NavGeometry FloorWithClosedBox() {
    // The cube's centre is at y = 2, so it stands on the floor and its roof lies at y = 4.
    NavGeometry g = test::Floor();
    g.AddBox(Vec3(0, 2, 0), Vec3(4));
    return g;
}

TEST(NavMeshIslands, RoofOfAClosedBoxIsDroppedUnlessSeeded) {
    const Vec3 roof(0, 4, 0), ground(-7, 0, -7);
    for (bool seedRoof : {false, true}) {
        NavGeometry g = FloorWithClosedBox();
        // Both islands get a seed, so both are expected in the mesh. Without seeds only the larger
        // one, the floor, is kept.
        if (seedRoof) g.seeds = {roof, ground};
        test::NavWorld nav(g);
        Vec3 onMesh;
        // The roof is 4 m above the floor and the search reaches only 0.5 m, so a hit here cannot
        // come from the floor below.
        EXPECT_EQ(nav.service.SamplePosition(roof, 0.5f, onMesh), seedRoof);
        EXPECT_TRUE(nav.service.SamplePosition(ground, 0.5f, onMesh)) << "the street always stays";
    }
}

TEST(NavMeshIslands, SeedOffTheMeshIsReportedAndTheLargestIslandStays) {
    NavGeometry g = FloorWithClosedBox();
    g.seeds = {Vec3(100, 0, 100)};
    // NavWorld builds the mesh in its constructor, so the capture has to exist before it to see
    // the report.
    eng::LogCapture log;
    test::NavWorld nav(g);
    EXPECT_EQ(log.Count("seed point(s) stand on no walkable surface"), 1);
    Vec3 onMesh;
    EXPECT_TRUE(nav.service.SamplePosition(Vec3(-7, 0, -7), 0.5f, onMesh));
    // The seed finds nothing and the build falls back to the largest island, so the roof is
    // dropped as it is without seeds.
    EXPECT_FALSE(nav.service.SamplePosition(Vec3(0, 4, 0), 0.5f, onMesh));
}

// ---------------------------------------------------------------- caches

class NavMeshCache : public ::testing::Test {
  protected:
    void SetUp() override {
        // Per process too: test programs of other build trees may run at the same time.
        dir = std::filesystem::temp_directory_path() /
              ("nav-cache-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run that ended abruptly may have left under the same name. The
        // directory is not created here, because the first cached build is expected to make it.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Uses the fixture's settings as they are at the time of the call. The returned pointer
    // decides what the next build does: while it is held the mesh is shared from memory, and once
    // it is gone the next build turns to the disk.
    std::shared_ptr<const NavMesh> Build(const NavGeometry& g = test::FloorWithObstacle()) {
        return NavMesh::Build(g, settings, dir);
    }
    // The file name comes from a hash of geometry and settings, so this finds the file only while
    // the settings are those it was built with.
    std::filesystem::path File(const NavGeometry& g = test::FloorWithObstacle()) const {
        return eng::NavMeshFilePath(dir, g.Hash(settings));
    }
    // The cached file's bytes, and the same written back with a checksum that fits them, so an
    // edit gets past the checksum and reaches the checks behind it.
    std::vector<unsigned char> ReadFile() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Sealing changes the caller's bytes in place. The stream is a temporary, so the file is
    // complete and closed before the next statement can load it.
    void WriteSealed(std::vector<unsigned char>& bytes) const {
        eng::SealNavMeshBytes(bytes);
        std::ofstream(File(), std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir;
    NavSettings settings;
};

TEST_F(NavMeshCache, MemoryThenDisk) {
    int polygons = 0;
    {
        // Held only inside this block. If it lived on, the build after the block would get the
        // same mesh from memory and say nothing about the disk.
        const auto first = Build();
        ASSERT_NE(first, nullptr);
        EXPECT_FALSE(first->loadedFromDisk());
        EXPECT_TRUE(std::filesystem::exists(File()));
        // Compares pointers: the second build must hand out the very same mesh and not an equal
        // copy.
        EXPECT_EQ(Build(), first) << "a mesh still in use is shared";
        polygons = first->walkablePolygonCount();
    }
    const auto again = Build();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->loadedFromDisk());
    EXPECT_EQ(again->walkablePolygonCount(), polygons);
}

TEST_F(NavMeshCache, OtherSettingsAreNotServedTheCachedMesh) {
    Build();
    // A different radius changes the hash and so the file name, which leaves the first file unused
    // and forces a new build.
    settings.agentRadius = 0.3f;
    const auto other = Build();
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(other->loadedFromDisk());
    EXPECT_FLOAT_EQ(other->settings().agentRadius, 0.3f);
}

TEST_F(NavMeshCache, UnwritableDirectoryStillGivesTheMeshWithOneLine) {
    std::filesystem::create_directories(dir);
    // A regular file sits where a parent directory is needed, so creating the cache directory
    // fails whatever permissions the test runs with.
    std::ofstream(dir / "file") << "in the way";
    eng::LogCapture log;
    const auto mesh = NavMesh::Build(test::FloorWithObstacle(), settings, dir / "file" / "cache");
    EXPECT_NE(mesh, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("not written")) << log.Lines()[0];
}

// Most cases touch only the file. The directory is passed for the one that builds a second mesh
// beside it.
struct DamageCase {
    const char* name;
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& dir)> damage;
};

// Reads the whole file, lets the edit change it and writes it back. The checksum is left as it
// was, unlike in WriteSealed. The inner block closes the reader before the file is truncated for
// writing.
void Rewrite(const std::filesystem::path& file, const std::function<void(std::string&)>& edit) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    edit(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// NavMeshCache already derives from ::testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class NavMeshCacheDamage : public NavMeshCache, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(NavMeshCacheDamage, IsRebuiltWithOneLineAndReplaced) {
    Build();  // released at once: the next build has to go to the disk
    GetParam().damage(File(), dir);
    {
        eng::LogCapture log;
        const auto rebuilt = Build();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_FALSE(rebuilt->loadedFromDisk());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("ignored")) << log.Lines()[0];
        eng::NavigationService service;
        service.SetNavMesh(rebuilt);
        // The rebuilt mesh has to carry a route around the block, not merely be non-null.
        EXPECT_EQ(service.CalculatePath(Vec3(0, 0, -7), Vec3(0, 0, 7)).status, NavPathStatus::Complete);
    }
    // The rebuilt mesh and the service holding it ended with the block, so this build has to read
    // the file that replaced the damaged one.
    const auto fromDisk = Build();
    ASSERT_NE(fromDisk, nullptr);
    EXPECT_TRUE(fromDisk->loadedFromDisk()) << "the damaged file was replaced by a sound one";
}

// The file header takes 56 bytes, so a cut at 20 ends inside it, while the middle of the file lies
// among the tiles.
const DamageCase kDamage[] = {
    {"Empty", [](const auto& f, auto&) { std::filesystem::resize_file(f, 0); }},
    {"CutInsideTheHeader", [](const auto& f, auto&) { std::filesystem::resize_file(f, 20); }},
    {"CutInsideATile",
     [](const auto& f, auto&) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); }},
    {"FlippedByteInATile",
     [](const auto& f, auto&) { Rewrite(f, [](std::string& b) { b[b.size() / 2] ^= 0x5a; }); }},
    {"WrongMagic", [](const auto& f, auto&) { Rewrite(f, [](std::string& b) { b[0] = 'X'; }); }},
    {"Garbage", [](const auto& f, auto&) { Rewrite(f, [](std::string& b) { b.assign(b.size(), '\x7f'); }); }},
    {"AnotherMeshUnderThisName",
     [](const auto& f, const auto& dir) {
         // The smaller floor is saved under its own hash and then copied over the expected file.
         // Its contents and checksum are sound, so only a comparison with the hash that was asked
         // for can expose it.
         const NavGeometry other = test::Floor(12);
         NavMesh::Build(other, NavSettings{}, dir);
         std::filesystem::copy_file(eng::NavMeshFilePath(dir, other.Hash(NavSettings{})), f,
                                    std::filesystem::copy_options::overwrite_existing);
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, NavMeshCacheDamage, ::testing::ValuesIn(kDamage),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- forged tiles

// A cache file whose checksum is right but whose tile lies: each case edits one index of the
// first tile of a real file, then seals the file again so only the tile checks can catch it.
struct ForgedTileCase {
    const char* name;
    // The header is a separate copy taken before the edit, so its counts stay true even in cases
    // that change the header inside the tile.
    std::function<void(unsigned char* tile, const dtMeshHeader& h)> forge;
    const char* mentions;
};

// The offset must suit the alignment of T. The tile is handed over in a buffer of its own for that
// reason.
template <class T>
T* At(unsigned char* tile, size_t offset) {
    return reinterpret_cast<T*>(tile + offset);
}

// Rounds up to a multiple of four: 5 gives 8 and 8 stays 8. Detour pads each section of a tile
// this way, so the offsets below have to do the same.
size_t A4(size_t n) {
    return (n + 3) & ~size_t{3};
}
// First link in a chain of offsets that follows Detour's tile layout: header, vertices, polygons,
// links, detail meshes, detail vertices, detail triangles, bounding-volume tree. Each function
// adds one or two sections to the one before, so a mistake here shifts all that follow. Three
// vertices, for example, take 3 * 12 = 36 bytes.
size_t PolysAt(const dtMeshHeader& h) {
    return A4(sizeof(dtMeshHeader)) + A4(sizeof(float) * 3 * static_cast<size_t>(h.vertCount));
}
size_t LinksAt(const dtMeshHeader& h) {
    return PolysAt(h) + A4(sizeof(dtPoly) * static_cast<size_t>(h.polyCount));
}
size_t DetailMeshesAt(const dtMeshHeader& h) {
    return LinksAt(h) + A4(sizeof(dtLink) * static_cast<size_t>(h.maxLinkCount));
}
// Steps over two sections at once, the detail meshes and the detail vertices, as no case edits a
// detail vertex.
size_t DetailTrisAt(const dtMeshHeader& h) {
    return DetailMeshesAt(h) + A4(sizeof(dtPolyDetail) * static_cast<size_t>(h.detailMeshCount)) +
           A4(sizeof(float) * 3 * static_cast<size_t>(h.detailVertCount));
}
// A detail triangle is four bytes: three corner indices and a byte of edge flags.
size_t BvTreeAt(const dtMeshHeader& h) {
    return DetailTrisAt(h) + A4(4 * static_cast<size_t>(h.detailTriCount));
}
dtPoly& Poly(unsigned char* t, const dtMeshHeader& h, int i) {
    return At<dtPoly>(t, PolysAt(h))[i];
}

// Most values are the first one past the legal range, so a bounds check that is off by one would
// let them through. The far vertex is different: 1.7e38 is still a finite float, below the maximum
// of about 3.4e38, but squaring it for a distance overflows.
const ForgedTileCase kForged[] = {
    {"PolygonVertexPastTheVertices",
     [](unsigned char* t, const dtMeshHeader& h) {
         Poly(t, h, 0).verts[1] = static_cast<unsigned short>(h.vertCount);
     },
     "vertex is past the vertices"},
    {"PolygonWithTooManyVertices",
     [](unsigned char* t, const dtMeshHeader& h) { Poly(t, h, 0).vertCount = DT_VERTS_PER_POLYGON + 1; },
     "impossible vertex count"},
    {"NeighbourPastThePolygons",
     [](unsigned char* t, const dtMeshHeader& h) {
         // Neighbours inside a tile are stored as index plus one, with 0 for none. The last legal
         // value is therefore polyCount, and polyCount + 1 is the first bad one.
         Poly(t, h, 0).neis[0] = static_cast<unsigned short>(h.polyCount + 1);
     },
     "neighbour is past the polygons"},
    {"FirstLinkPastTheLinks",
     [](unsigned char* t, const dtMeshHeader& h) {
         Poly(t, h, 0).firstLink = static_cast<unsigned int>(h.maxLinkCount);
     },
     "first link is past the links"},
    {"NextLinkPastTheLinks",
     [](unsigned char* t, const dtMeshHeader& h) {
         // The value has to stay clear of Detour's null link, all bits set, which ends a list
         // legally.
         At<dtLink>(t, LinksAt(h))[0].next = static_cast<unsigned int>(h.maxLinkCount) + 7;
     },
     "next link is past the links"},
    {"DetailTrianglesPastTheirArray",
     [](unsigned char* t, const dtMeshHeader& h) {
         // Starting at the count puts even the first triangle of this mesh past the end of the
         // array.
         At<dtPolyDetail>(t, DetailMeshesAt(h))[0].triBase = static_cast<unsigned int>(h.detailTriCount);
     },
     "triangles are past the detail triangles"},
    {"DetailMeshWithoutTriangles",
     [](unsigned char* t, const dtMeshHeader& h) { At<dtPolyDetail>(t, DetailMeshesAt(h))[0].triCount = 0; },
     "no triangles"},
    {"DetailCornerPastItsVertices",
     [](unsigned char* t, const dtMeshHeader& h) { At<unsigned char>(t, DetailTrisAt(h))[0] = 250; },
     "corner is past its vertices"},
    {"BvLeafPastThePolygons",
     [](unsigned char* t, const dtMeshHeader& h) { At<dtBVNode>(t, BvTreeAt(h))[0].i = h.polyCount; },
     "bounding-volume node"},
    {"BvEscapePastTheTree",
     [](unsigned char* t, const dtMeshHeader& h) {
         // A negative index marks an inner node and says how many nodes to skip when its box is
         // missed. From node 0, skipping bvNodeCount lands exactly on the end, which is legal, so
         // one more is needed to overshoot.
         At<dtBVNode>(t, BvTreeAt(h))[0].i = -(h.bvNodeCount + 1);
     },
     "bounding-volume node"},
    {"VertexSoFarOutThatDistancesOverflow",
     [](unsigned char* t, const dtMeshHeader&) { At<float>(t, A4(sizeof(dtMeshHeader)))[2] = 1.7e38f; },
     "vertex out of range"},
    {"OffMeshBasePastThePolygons",
     [](unsigned char* t, const dtMeshHeader&) { At<dtMeshHeader>(t, 0)->offMeshBase += 1000; },
     "off-mesh connections"},
    {"BoundsInsideOut",
     [](unsigned char* t, const dtMeshHeader& h) { At<dtMeshHeader>(t, 0)->bmin[0] = h.bmax[0] + 1.0f; },
     "inside out"},
};

class NavMeshForgedTile : public NavMeshCache, public ::testing::WithParamInterface<ForgedTileCase> {};

TEST_P(NavMeshForgedTile, IsRefusedWithOneLineAndRebuilt) {
    // The result is dropped at once, so the later build cannot be served from memory and has to
    // open the forged file.
    Build();
    std::vector<unsigned char> bytes = ReadFile();
    // The file header (56 bytes), then each tile as its size and its bytes.
    constexpr size_t kFirstTile = 56 + sizeof(std::int32_t);
    ASSERT_GT(bytes.size(), kFirstTile + sizeof(dtMeshHeader));
    dtMeshHeader header;
    // Copied out because a tile at this offset need not be aligned for its header struct.
    std::memcpy(&header, bytes.data() + kFirstTile, sizeof header);
    // Confirms that the offset above still matches the file format. If the file header grew, the
    // edits would land in the wrong place.
    ASSERT_EQ(header.magic, DT_NAVMESH_MAGIC);
    // Two cases edit the first node of the tree, which has to exist for them to mean anything.
    ASSERT_GT(header.bvNodeCount, 0);
    // Copied out and back: the tile's place in the file is not aligned for its structs.
    std::vector<unsigned char> tile(bytes.begin() + kFirstTile, bytes.end());
    GetParam().forge(tile.data(), header);
    std::copy(tile.begin(), tile.end(), bytes.begin() + kFirstTile);
    WriteSealed(bytes);

    eng::LogCapture log;
    const auto rebuilt = Build();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->loadedFromDisk());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("ignored")) << log.Lines()[0];
    // The reason is checked as well as the refusal, so a case cannot pass because some other check
    // stopped the file first.
    EXPECT_TRUE(log.Contains(GetParam().mentions)) << log.Lines()[0];
    eng::NavigationService service;
    service.SetNavMesh(rebuilt);
    Vec3 onMesh;
    // A point on the floor in front of the block must be found, which shows that the mesh built in
    // place of the forged one can be queried.
    EXPECT_TRUE(service.SamplePosition(Vec3(0, 0, -7), 0.5f, onMesh));
}

INSTANTIATE_TEST_SUITE_P(Table, NavMeshForgedTile, ::testing::ValuesIn(kForged),
                         [](const auto& info) { return std::string(info.param.name); });

// Queries walk every grid cell their box touches: a file claiming tiny tiles would hang the first
// nearest-point query instead of crashing it.
TEST_F(NavMeshCache, FileWithTilesFarSmallerThanTheSettingsBuildIsRefused) {
    Build();
    std::vector<unsigned char> bytes = ReadFile();
    // The origin is three floats, 12 bytes, so it starts at 24 and the tile width follows it at
    // 36.
    constexpr size_t kTileWidthAt = 36;  // after magic, version, hash, checksum and origin
    // At this size a query box 1 m wide would span a million cells along each axis.
    const float tiny = 1e-6f;
    std::memcpy(bytes.data() + kTileWidthAt, &tiny, sizeof tiny);
    // The tile depth is the next float after the width, at offset 40. Both are made tiny.
    std::memcpy(bytes.data() + kTileWidthAt + sizeof tiny, &tiny, sizeof tiny);
    // Sealed again so that the checksum fits and the size check is what has to refuse the file.
    WriteSealed(bytes);
    eng::LogCapture log;
    const auto rebuilt = Build();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_FALSE(rebuilt->loadedFromDisk());
    EXPECT_EQ(log.Count("tiles of an impossible size"), 1);
}

// A process that died while a cache file was being loaded left its mark: the next start builds
// the mesh again instead of trusting the file, and the file written then is trusted once more.
TEST_F(NavMeshCache, FileThatWasBeingLoadedWhenTheGameDiedIsNotTrusted) {
    Build();
    // An empty file at the mark's path is enough to stand for the interrupted load. The mesh file
    // itself is left intact, so the mark is the only reason to reject it.
    std::ofstream(eng::CacheLoadGuard::MarkPath(File())).flush();
    {
        eng::LogCapture log;
        const auto rebuilt = Build();
        ASSERT_NE(rebuilt, nullptr);
        EXPECT_FALSE(rebuilt->loadedFromDisk());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("stopped while loading it")) << log.Lines()[0];
    }
    // Rebuilding has to remove the mark as well, or the new file would be distrusted at each later
    // start.
    EXPECT_FALSE(std::filesystem::exists(eng::CacheLoadGuard::MarkPath(File())));
    // The rebuilt mesh was released with its block, so this build reads the new file from disk.
    const auto again = Build();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->loadedFromDisk());
    EXPECT_FALSE(std::filesystem::exists(eng::CacheLoadGuard::MarkPath(File())))
        << "a load that ends clears it";
}

}  // namespace
