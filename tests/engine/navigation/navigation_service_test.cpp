/*
 * Checks path finding and surface sampling against small meshes built from a few boxes and quads.
 * Most tests describe their ground as a NavGeometry, build a NavWorld from it and query that
 * world's service; the last one queries a bare service that was given no mesh. The path tests are
 * table driven: a row holds a goal or an area mask with the status expected, and becomes a test of
 * its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace {

using eng::NavGeometry;
using eng::NavPathStatus;
using test::Vec2;
using test::Vec3;

// The floor, a closed 4 m cube at (5, 2, 5), and a 4 m x 4 m platform 2 m up, 6 m beyond the
// floor's edge: reachable from nowhere, but seeded so it stays.
constexpr Vec3 kPlatformTop{16, 2, 0};
NavGeometry FloorBoxAndPlatform() {
    NavGeometry g = test::Floor();
    g.AddBox(Vec3(5, 2, 5), Vec3(4));
    // The centre lies 1 m under kPlatformTop and the box is 2 m high, so it spans y = 0 to 2 and
    // its top face passes through that point.
    g.AddBox(kPlatformTop - Vec3(0, 1, 0), Vec3(4, 2, 4));
    g.seeds = {Vec3(-5, 0, -5), kPlatformTop};
    return g;
}

struct PathCase {
    const char* name;
    Vec3 to;
    NavPathStatus status;
};

class PathTo : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathTo, HasTheStatusOfWhereItLeads) {
    test::NavWorld nav(FloorBoxAndPlatform());
    const eng::NavPath path = nav.service.CalculatePath(Vec3(-5, 0, -5), GetParam().to);
    EXPECT_EQ(path.status, GetParam().status);
    // Partial must bring corners just as Complete does; an empty list goes with Invalid alone.
    EXPECT_EQ(path.corners.empty(), GetParam().status == NavPathStatus::Invalid);
    if (GetParam().status == NavPathStatus::Partial) {
        EXPECT_LT(path.corners.back().x, 10.0f) << "a partial path ends as near as the floor allows";
    }
}

// The cube covers 3 to 7 in x and z, so the straight line from (-5, 0, -5) to (8.5, 0, 8.5) runs
// through it and Complete needs a detour.
const PathCase kPaths[] = {
    {"OpenFloor", Vec3(7, 0, -7), NavPathStatus::Complete},
    {"AroundTheCube", Vec3(8.5f, 0, 8.5f), NavPathStatus::Complete},
    {"IsolatedPlatform", kPlatformTop, NavPathStatus::Partial},
    {"InsideTheClosedCube", Vec3(5, 1, 5), NavPathStatus::Invalid},
    {"FarOffTheMesh", Vec3(50, 0, 50), NavPathStatus::Invalid},
};

// GoogleTest builds test names from these strings, so they must be unique within the table and
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Table, PathTo, ::testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

// The floor in three strips along z: area 2, then a 4 m wide band of area 5, then area 2 again.
NavGeometry FloorWithBand() {
    NavGeometry g;
    // The strips meet at z = -2 and z = 2 and share the full 20 m width, so nothing leads around
    // the band.
    g.AddQuad(Vec3(0, 0, -6), Vec2(20, 8), eng::Quat(1, 0, 0, 0), 2);
    g.AddQuad(Vec3(0, 0, 0), Vec2(20, 4), eng::Quat(1, 0, 0, 0), 5);
    g.AddQuad(Vec3(0, 0, 6), Vec2(20, 8), eng::Quat(1, 0, 0, 0), 2);
    return g;
}

struct MaskCase {
    const char* name;
    std::uint32_t mask;
    NavPathStatus status;
};

class PathWithAreaMask : public ::testing::TestWithParam<MaskCase> {};

TEST_P(PathWithAreaMask, WalksOnlyTheAreasItAdmits) {
    test::NavWorld nav(FloorWithBand());
    EXPECT_EQ(nav.service.CalculatePath(Vec3(0, 0, -8), Vec3(0, 0, 8), GetParam().mask).status,
              GetParam().status);
}

// Bit n of the mask admits area n. With 1u << 2 the walk starts but stops at the band, hence
// Partial; with 1u << 5 the start itself is shut out, hence Invalid.
const MaskCase kMasks[] = {
    {"Everything", eng::kAllNavAreas, NavPathStatus::Complete},
    {"BothAreas", (1u << 2) | (1u << 5), NavPathStatus::Complete},
    {"NotTheBand", 1u << 2, NavPathStatus::Partial},
    {"NotTheFloorItStartsOn", 1u << 5, NavPathStatus::Invalid},
    {"NeitherArea", 1u << 0, NavPathStatus::Invalid},
};

INSTANTIATE_TEST_SUITE_P(Table, PathWithAreaMask, ::testing::ValuesIn(kMasks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavigationService, SamplePositionFindsTheSurfaceWithinTheDistanceOnly) {
    test::NavWorld nav(test::Floor());
    Vec3 onMesh;
    ASSERT_TRUE(nav.service.SamplePosition(Vec3(2, 0.8f, 3), 1.0f, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.1f);
    EXPECT_NEAR(test::FlatDistance(onMesh, Vec3(2, 0, 3)), 0.0f, 1e-3f);
    EXPECT_FALSE(nav.service.SamplePosition(Vec3(2, 1.5f, 3), 1.0f, onMesh));
    // The point lies on the floor, so the negative distance alone makes this fail.
    EXPECT_FALSE(nav.service.SamplePosition(Vec3(2, 0, 3), -1.0f, onMesh));
}

TEST(NavigationService, WithoutAMeshQueriesFailQuietly) {
    eng::NavigationService service;
    eng::LogCapture log;
    Vec3 onMesh;
    EXPECT_EQ(service.CalculatePath(Vec3(0), Vec3(1)).status, NavPathStatus::Invalid);
    EXPECT_FALSE(service.SamplePosition(Vec3(0), 1.0f, onMesh));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
