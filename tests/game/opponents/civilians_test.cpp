// Civilians wander between reachable points near them, stand when none is reachable, and fail the
// mission two seconds of game time after one is killed.
#include "game/opponents/civilians.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/opponents/civilians_spawner_script.h"
#include "tests/game/opponents/opponents_world.h"

namespace {

using game::Civilians;
using test::FlatDistance;
using test::Vec3;

// Exercises civilians from wandering to death, and the spawner that places them. The wandering
// tests advance the world frame by frame and watch the chosen point, where the zero vector stands
// for no point yet. The death test runs at two time scales and follows the failure from the Die
// call, through the controller's result, to the log line that appears later. The spawner test
// gives the controller two templates and checks what stands at each spawn point after one frame.
TEST(Civilians, WanderFromOneReachablePointToTheNext) {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    Civilians& civilian = town.Civilian({0, 0, 0}, 6.0f);
    // A set, because the same point is seen again in each frame of the walk; its size is the
    // number of different points chosen.
    std::set<std::pair<float, float>> points;
    bool walked = false;
    for (int f = 0; f < 20 * 60; ++f) {
        town.Frames(1);
        if (civilian.point == Vec3(0.0f)) continue;
        // The insert reports true just the first time a point is seen. The distance has to be
        // checked in that frame, while the civilian still stands about where he drew the point; on
        // a later frame he may have walked away from there.
        if (points.insert({civilian.point.x, civilian.point.z}).second) {
            EXPECT_LE(FlatDistance(civilian.point, civilian.transform().position()), 6.0f + 1e-3f);
            EXPECT_EQ(civilian.point.y, civilian.transform().position().y) << "at its own height";
            EXPECT_LE(std::max(std::abs(civilian.point.x), std::abs(civilian.point.z)), 21.0f)
                << "on the floor";
        }
        // Remembered once seen, since he may be standing still in the last frame.
        walked = walked || test::Movement(civilian) == 1;
    }
    EXPECT_GE(points.size(), 4u) << "it arrives and picks the next";
    EXPECT_TRUE(walked);
    EXPECT_EQ(civilian.rig.agent->speed, civilian.WalkSpeed);
}

// With nothing reachable the search gives up after its draws for the frame instead of looping
// forever, and the civilian stands until a point turns up.
TEST(Civilians, BoxedInWithNowhereReachableItStandsAndTriesAgainEachFrame) {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    Civilians& civilian = town.Civilian({100, 0, 100}, 6.0f);  // off the walkable floor
    town.Seconds(1);
    EXPECT_FALSE(civilian.GotRandomPoint);
    // Draws that fail must not leave a destination behind, or he would set off towards an
    // unreachable point.
    EXPECT_EQ(civilian.point, Vec3(0.0f));
    EXPECT_EQ(test::Movement(civilian), 0);

    // The agent is off during the move and on again afterwards, so it starts afresh from the
    // walkable floor instead of the old spot.
    civilian.rig.agent->SetEnabled(false);
    civilian.transform().SetPosition({0, 0, 0});
    civilian.rig.agent->SetEnabled(true);
    town.Frames(2);
    EXPECT_TRUE(civilian.GotRandomPoint) << "the next frames try again";
}

TEST(Civilians, KillingOneFailsTheMissionTwoSecondsOfGameTimeLaterOnce) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        eng::LogCapture log;
        test::OpponentsWorld town;
        game::GamePlayScript& controller = town.Controller();
        Civilians& civilian = town.Civilian({0, 0, 0});
        // With no dialogs in this scene, the failure shows as its log line.
        const std::string failureShown = "the result shows no banner or dialog";
        town.Seconds(1);
        town.world.clock().SetTimeScale(scale);
        eng::RigidBody* limb = civilian.transform().Find("Limb")->object().GetComponent<eng::RigidBody>();

        // Counted before the two Die calls, so a difference of one means that the second call
        // started no sequence of its own.
        const int sequences = town.world.sequenceCount();
        civilian.Die();
        civilian.Die();
        EXPECT_EQ(town.world.sequenceCount(), sequences + 1) << "one death, one failure";
        // A second request reaching the controller would leave this line in the log, so its
        // absence shows that the civilian stops the repeat himself.
        EXPECT_EQ(log.Count("MissionFailed ignored"), 0) << "the second call asked for nothing";
        EXPECT_FALSE(civilian.rig.agent->enabled());
        EXPECT_FALSE(civilian.rig.capsuleCollider->enabled());
        EXPECT_FALSE(limb->isKinematic);
        // The root falls along with the limbs here, whereas a dead enemy's root stays kinematic.
        EXPECT_FALSE(civilian.rig.rb->isKinematic) << "the whole figure falls";

        EXPECT_EQ(controller.result(), game::RunResult::Failed) << "the run's result is taken at once";
        // Dividing by the scale turns game time into the time the world is run for: at 0.5, 3.8
        // seconds give 1.9 of game time. The checks at 1.9 and 2.1 bracket the two seconds.
        town.Seconds(1.9 / scale);
        EXPECT_EQ(log.Count(failureShown), 0);
        town.Seconds(0.2 / scale);
        EXPECT_EQ(log.Count(failureShown), 1);
        EXPECT_TRUE(eng::Ref<eng::SceneObject>(civilian.object())) << "the body stays";
    }
}

TEST(CiviliansSpawner, OneCivilianPerSpawnPointFromTheControllersTemplates) {
    // Zero points is a valid setup that spawns nothing.
    for (int pointCount : {0, 3}) {
        SCOPED_TRACE(pointCount);
        eng::LogCapture quiet;
        test::OpponentsWorld town;
        game::GamePlayScript& controller = town.Controller();
        for (const char* name : {"Walker", "Runner"}) {
            // Templates go into the template scene, so the search for civilians below finds just
            // the spawned ones.
            eng::SceneObject& t = town.world.CreateObject(name, &town.world.templateScene());
            t.AddComponent<Civilians>();
            controller.Civilians.emplace_back(&t);
        }
        auto& spawner = town.world.CreateObject("Spawner").AddComponent<game::CiviliansSpawnerScript>();
        // The points stand at x 0, 2 and 4, so a civilian placed at the wrong point shows up in
        // the position check.
        for (int i = 0; i < pointCount; ++i)
            spawner.SpawnPoints.emplace_back(&town.Point({2.0f * static_cast<float>(i), 0, 5}).transform());
        town.Frames(1);

        const auto spawned = town.world.FindObjectsOfType<Civilians>();
        ASSERT_EQ(spawned.size(), static_cast<size_t>(pointCount));
        // Pairing by index relies on the search returning civilians in the order of their spawn
        // points.
        for (int i = 0; i < pointCount; ++i) {
            EXPECT_EQ(spawned[static_cast<size_t>(i)]->transform().position(),
                      spawner.SpawnPoints[static_cast<size_t>(i)]->position());
            const std::string& name = spawned[static_cast<size_t>(i)]->object().name;
            // Either template may be picked for a point, so both names are accepted.
            EXPECT_TRUE(name == "Walker" || name == "Runner") << name;
        }
    }
}

}  // namespace
