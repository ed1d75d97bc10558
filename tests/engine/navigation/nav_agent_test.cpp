/*
 * Drives navigation agents through a simulated world one frame at a time and checks where they end
 * up, how fast they move and what they log. Most tests build a NavWorld from a small geometry,
 * spawn an agent on it, give it a destination and step the world, either by a fixed number of
 * frames or with WalkUntilArrived. Two table-driven suites run one body over several ways of
 * pausing and over both braking modes. Tests that count log lines create their LogCapture before
 * the step that should log, since the agent may report as soon as it is added or activated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/log.h"
#include "tests/engine/navigation/nav_fixture.h"

namespace {

using eng::NavAgent;
using test::FlatDistance;
using test::NavWorld;
using test::Vec2;
using test::Vec3;

// Height is left out, so following the ground up or down does not count as walking speed.
float FlatSpeed(Vec3 v) {
    return glm::length(Vec2(v.x, v.z));
}

TEST(NavAgent, WalksAroundTheObstacleAndStopsWithinStoppingDistance) {
    NavWorld nav(test::FloorWithObstacle());
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -7));
    agent.stoppingDistance = 0.5f;
    const Vec3 goal(0, 0, 7);
    ASSERT_TRUE(agent.SetDestination(goal));

    // The mesh edge is laid out in whole cells and can lie up to about a cell nearer the block
    // than the exact radius, so the check allows one cell of slack.
    const float clearance = agent.radius - eng::NavSettings{}.cellSize;
    // The starting values lie far outside the floor, so the first frame's position replaces all
    // three.
    float nearest = 1e9f, lowest = 1e9f, highest = -1e9f;
    // The callback runs after each step, at most 20 * 60 = 1200 times, so the extremes cover the
    // whole walk and not just its end.
    nav.WalkUntilArrived(agent, 20.0f, [&] {
        const Vec3 p = agent.transform().position();
        nearest = std::min(nearest, test::DistanceToObstacle(p));
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
    });
    // WalkUntilArrived returns in the same way when time runs out, so this is what tells an
    // arrival from a timeout.
    EXPECT_FALSE(agent.hasPath()) << "arrived";
    EXPECT_GE(nearest, clearance) << "the path never cuts through the block";
    EXPECT_GT(lowest, -0.02f) << "the object's feet stay on the floor";
    EXPECT_LT(highest, 0.02f);

    test::StepFrames(nav.world, 60);  // braking and standing
    const Vec3 rest = agent.transform().position();
    EXPECT_LE(FlatDistance(rest, goal), agent.stoppingDistance);
    EXPECT_LT(glm::length(agent.velocity()), 0.01f);
    // Another half second after coming to rest would show slow drift or a restart that a single
    // reading misses.
    test::StepFrames(nav.world, 30);
    EXPECT_LT(glm::distance(agent.transform().position(), rest), 1e-3f) << "it stays where it stopped";
}

TEST(NavAgent, TurnsToFaceItsWayAtAngularSpeed) {
    NavWorld nav(test::Floor());
    NavAgent& agent = nav.Spawn(Vec3(0, 0, 5));  // facing +z, sent towards -z
    agent.angularSpeed = 90.0f;
    ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, -8)));
    test::StepFrames(nav.world, 30);  // half a second: no more than 45 degrees
    // Spawn sets only the position, so the agent starts at the identity rotation and the angle
    // from it is the whole turn so far.
    const float turned = eng::Angle(eng::Quat(1, 0, 0, 0), agent.transform().rotation());
    EXPECT_GT(turned, 30.0f);
    EXPECT_LE(turned, 45.0f + 1e-3f);
    EXPECT_NEAR(eng::EulerAngles(agent.transform().rotation()).x, 0.0f, 1e-3f)
        << "it turns about the vertical";
    // With these frames it has had two seconds, and 2 * 90 = 180 degrees is just the half turn
    // needed. A dot product of 0.99 leaves about 8 degrees of slack.
    test::StepFrames(nav.world, 90);
    EXPECT_GT(glm::dot(agent.transform().forward(), Vec3(0, 0, -1)), 0.99f);
}

// One way to halt an agent paired with the call that undoes it. The name becomes part of the
// test's name.
struct PauseCase {
    const char* name;
    std::function<void(NavAgent&)> pause;
    std::function<void(NavAgent&)> resume;
};

class NavAgentPause : public ::testing::TestWithParam<PauseCase> {};

// Resuming does not set the destination again, so reaching the goal shows that it survived the
// pause.
TEST_P(NavAgentPause, HoldsStillAndThenCarriesOnToTheDestination) {
    NavWorld nav(test::Floor());
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -8));
    const Vec3 goal(0, 0, 8);
    ASSERT_TRUE(agent.SetDestination(goal));
    test::StepFrames(nav.world, 60);

    GetParam().pause(agent);
    test::StepFrames(nav.world, 60);  // any braking is over by now
    const Vec3 held = agent.transform().position();
    test::StepFrames(nav.world, 60);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-4f);
    // If the agent had already walked the whole way, standing still would prove nothing about the
    // pause.
    EXPECT_LT(held.z, 7.0f) << "it was stopped well before the goal";

    GetParam().resume(agent);
    nav.WalkUntilArrived(agent);
    EXPECT_LT(FlatDistance(agent.transform().position(), goal), 0.1f);
}

// The pause is applied at three levels: the component, the agent's own stop flag and the object
// that owns it.
const PauseCase kPauses[] = {
    {"Disabled", [](NavAgent& a) { a.SetEnabled(false); }, [](NavAgent& a) { a.SetEnabled(true); }},
    {"Stopped", [](NavAgent& a) { a.Stop(); }, [](NavAgent& a) { a.Resume(); }},
    {"ObjectDeactivated", [](NavAgent& a) { a.object().SetActive(false); },
     [](NavAgent& a) { a.object().SetActive(true); }},
};

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique
// within the suite, which new table rows have to respect.
INSTANTIATE_TEST_SUITE_P(Table, NavAgentPause, ::testing::ValuesIn(kPauses),
                         [](const auto& info) { return std::string(info.param.name); });

// The route is 16 m long and the agent walks for only 10 frames before it is told to stop, so well
// over 10 m must remain.
TEST(NavAgent, StoppedAgentKeepsItsPath) {
    NavWorld nav(test::Floor());
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -8));
    agent.SetDestination(Vec3(0, 0, 8));
    test::StepFrames(nav.world, 10);
    agent.Stop();
    test::StepFrames(nav.world, 60);
    EXPECT_TRUE(agent.isStopped());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_GT(agent.remainingDistance(), 10.0f);
}

// The floor ends 10 m from the origin, so (40, 40) is far out of reach. Spawning, two refused
// destinations and a second of frames must together produce a single log line.
TEST(NavAgent, OffTheMeshItStaysPutWithOneLine) {
    NavWorld nav(test::Floor());
    eng::LogCapture log;
    NavAgent& agent = nav.Spawn(Vec3(40, 0, 40), "Lost");
    EXPECT_FALSE(agent.SetDestination(Vec3(0, 0, 0)));
    test::StepFrames(nav.world, 60);
    EXPECT_FALSE(agent.SetDestination(Vec3(0, 0, 0)));
    // Compared exactly, because an agent without a mesh should not have its position written at
    // all.
    EXPECT_EQ(agent.transform().position(), Vec3(40, 0, 40));
    EXPECT_FALSE(agent.isOnNavMesh());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'Lost': no navigation mesh within reach")) << log.Lines()[0];
}

TEST(NavAgent, WarpMovesOntoTheMeshAndDropsTheDestination) {
    NavWorld nav(test::Floor());
    eng::LogCapture log;  // it starts off the mesh
    NavAgent& agent = nav.Spawn(Vec3(40, 0, 40));
    ASSERT_TRUE(agent.Warp(Vec3(3, 0.5f, 3)));
    EXPECT_NEAR(glm::distance(agent.transform().position(), Vec3(3, 0, 3)), 0.0f, 0.1f)
        << "snapped to the floor";
    ASSERT_TRUE(agent.SetDestination(Vec3(-5, 0, -5)));
    // The target is on the mesh, so the warp succeeds, and the route to (-5, -5) set just before
    // has to go with it.
    EXPECT_TRUE(agent.Warp(Vec3(5, 0, -5)));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_FALSE(agent.Warp(Vec3(60, 0, 0)));
    EXPECT_NEAR(agent.transform().position().x, 5.0f, 0.1f) << "a refused warp leaves it where it was";
}

// Set up by hand because NavWorld places its mesh in the constructor, before an agent could exist.
// The service is declared first so that it is destroyed after the world.
TEST(NavAgent, AgentEnabledBeforeTheMeshIsPlacedWhenItArrives) {
    eng::NavigationService service;
    eng::World world;
    service.Install(world);
    eng::SceneObject& o = world.CreateObject("Early");
    o.transform().SetPosition(Vec3(1, 0.5f, 1));
    NavAgent& agent = o.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.isOnNavMesh());
    // No frame is stepped before the checks, so agents that are already enabled have to be placed
    // within this call.
    service.SetNavMesh(eng::NavMesh::Build(test::Floor(), {}));
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(o.transform().position().y, 0.0f, 0.1f);
}

TEST(NavAgent, KeepsToItsAreas) {
    // A 4 m band of area 1 crosses the floor at z in [-2, 2]; this agent may walk area 0 only.
    eng::NavGeometry g;
    // Each outer quad is 8 m deep around z = -6 or z = 6, so they end at -2 and 2, exactly where
    // the band starts.
    g.AddQuad(Vec3(0, 0, -6), Vec2(20, 8));
    g.AddQuad(Vec3(0, 0, 0), Vec2(20, 4), eng::Quat(1, 0, 0, 0), 1);
    g.AddQuad(Vec3(0, 0, 6), Vec2(20, 8));
    NavWorld nav(g);
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -8));
    // Bit n of the mask admits area n. Only bit 0 is set, so the band's area 1 is closed.
    agent.areaMask = 1 << 0;
    // The goal behind the band is still accepted, and the agent walks as far towards it as its
    // areas let it.
    ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, 8)));
    // Keeps the largest z over all frames, so even a brief step onto the band would show.
    float furthest = -1e9f;
    nav.WalkUntilArrived(agent, 20.0f,
                         [&] { furthest = std::max(furthest, agent.transform().position().z); });
    EXPECT_LT(furthest, -2.0f + 0.01f) << "it stops at the band's edge";
    EXPECT_GT(furthest, -3.0f);
}

// The 36 m route on a larger floor keeps the agent cruising while single frames are measured,
// clear of speeding up and braking.
TEST(NavAgent, TimeScaleSlowsItDown) {
    NavWorld nav(test::Floor(40));
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -18));
    ASSERT_TRUE(agent.SetDestination(Vec3(0, 0, 18)));
    test::StepFrames(nav.world, 60);  // up to full speed
    auto stepOne = [&] {
        const Vec3 before = agent.transform().position();
        nav.world.Step(test::kFrame);
        return glm::distance(agent.transform().position(), before);
    };
    const float normal = stepOne();
    nav.world.clock().SetTimeScale(0.01f);
    const float slowed = stepOne();
    EXPECT_NEAR(normal, agent.speed * test::kFrame, 1e-3f);
    EXPECT_NEAR(slowed / normal, 0.01f, 0.001f);
    nav.world.clock().SetTimeScale(0.0f);
    // A time scale of zero must give no movement at all, hence the exact comparison.
    EXPECT_EQ(stepOne(), 0.0f);
}

struct BrakingCase {
    const char* name;
    bool autoBraking;
    float minSpeedRatio, maxSpeedRatio;  // speed when it arrives, as a share of full speed
};

class NavAgentBraking : public ::testing::TestWithParam<BrakingCase> {};

TEST_P(NavAgentBraking, DecidesTheSpeedItArrivesAt) {
    NavWorld nav(test::Floor());
    NavAgent& agent = nav.Spawn(Vec3(0, 0, -8));
    agent.autoBraking = GetParam().autoBraking;
    agent.stoppingDistance = 0.3f;
    const Vec3 goal(0, 0, 6);
    ASSERT_TRUE(agent.SetDestination(goal));
    float arrivalSpeed = 0.0f;
    // The callback overwrites the speed each frame and runs before the arrival check, so what
    // remains is the speed in the frame the path ended.
    nav.WalkUntilArrived(agent, 20.0f, [&] { arrivalSpeed = FlatSpeed(agent.velocity()); });
    EXPECT_LE(FlatDistance(agent.transform().position(), goal), agent.stoppingDistance + 1e-3f);
    EXPECT_GE(arrivalSpeed, GetParam().minSpeedRatio * agent.speed);
    EXPECT_LE(arrivalSpeed, GetParam().maxSpeedRatio * agent.speed);
}

// With braking the agent must arrive at half speed or less. Without it the speed must still be
// within 5% of full, with 1% above for rounding.
const BrakingCase kBraking[] = {
    {"Braking", true, 0.0f, 0.5f},
    {"FullSpeedToTheEnd", false, 0.95f, 1.01f},
};

INSTANTIATE_TEST_SUITE_P(Table, NavAgentBraking, ::testing::ValuesIn(kBraking),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NavAgent, WithoutAServiceItStaysPutWithOneLine) {
    eng::World world;
    eng::LogCapture log;
    eng::SceneObject& o = world.CreateObject("Alone");
    NavAgent& agent = o.AddComponent<NavAgent>();
    EXPECT_FALSE(agent.SetDestination(Vec3(1, 0, 1)));
    // Switching the agent off and on repeats its start-up, which must not repeat the complaint
    // about the absent service.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    test::StepFrames(world, 10);
    EXPECT_EQ(log.Count("no NavigationService"), 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(NavAgent, ImpossibleFieldsAreReportedAndClamped) {
    NavWorld nav(test::Floor());
    eng::LogCapture log;
    eng::SceneObject& o = nav.world.CreateObject("Odd");
    o.SetActive(false);  // fields are set before the agent comes alive, as a load does
    NavAgent& agent = o.AddComponent<NavAgent>();
    agent.speed = -3.0f;
    agent.radius = std::nanf("");
    agent.areaMask = 0;
    o.SetActive(true);
    // One line for each of the three bad fields, written when activation brings the agent alive.
    EXPECT_EQ(log.Lines().size(), 3u) << ::testing::PrintToString(log.Lines());
    EXPECT_TRUE(log.Contains("speed: expected"));
    EXPECT_TRUE(log.Contains("radius: expected"));
    EXPECT_TRUE(log.Contains("areaMask: expected"));
    agent.SetDestination(Vec3(5, 0, 5));
    test::StepFrames(nav.world, 30);
    EXPECT_EQ(agent.velocity(), Vec3(0.0f)) << "a negative speed walks nowhere";
}

}  // namespace
