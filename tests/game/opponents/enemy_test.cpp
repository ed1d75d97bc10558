// The enemy agent: how each behaviour heads for its target, stops within StopDistance and shoots,
// and how it dies: once, as a ragdoll, removed ten seconds later.
#include "game/opponents/enemy.h"

#include <gtest/gtest.h>

#include "engine/content/project_settings.h"
#include "tests/game/opponents/opponents_world.h"

namespace {

using game::Enemy;
using B = game::Enemy::Behaviour;
using test::FlatDistance;
using test::Vec3;

// Runs the enemy agent through approach, stopping, shooting and death. The behaviour table drives
// one enemy towards a target, lets it come within StopDistance, then moves the target away and
// expects it to follow. On the way the agent's speed, the animator's movement value and the
// marksman's enabled state must change together. The remaining tests take the edges: a target at
// the origin, one high above, one already in reach, and repeated deaths.
struct BehaviourCase {
    const char* name;
    B behaviour;
    bool moves;
    float speed;  // the agent's speed while it moves; StandIdle leaves the agent's own
    int movement;
};

class EnemyBehaviours : public ::testing::TestWithParam<BehaviourCase> {};

TEST_P(EnemyBehaviours, HeadForTheTargetStopWithinReachToShootAndGoAgainWhenItMoves) {
    const BehaviourCase& c = GetParam();
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    eng::SceneObject& target = town.Point({0, 0, 6}, "Target");
    Enemy& enemy = town.Enemy({0, 0, -10}, c.behaviour, &target);
    // Read before any frame runs, because a moving enemy overwrites the agent's speed; StandIdle
    // must still have this value later.
    const float agentDefault = enemy.rig.agent->speed;
    auto& marksman = *enemy.object().GetComponent<game::LookAtChestAndObjectScript>();
    const Vec3 start = enemy.transform().position();

    town.Frames(20);
    EXPECT_EQ(FlatDistance(enemy.transform().position(), start) > 0.3f, c.moves);
    EXPECT_EQ(enemy.rig.agent->speed, c.moves ? c.speed : agentDefault);
    EXPECT_EQ(test::Movement(enemy), c.movement);

    // Measured in three dimensions, height included, as the enemy's own stop test does.
    auto distance = [&] { return glm::length(target.transform().position() - enemy.transform().position()); };
    // StandIdle never gets nearer and runs all 600 frames. The others start 16 metres away and
    // need far fewer, even at speed 3.
    for (int f = 0; f < 600 && distance() > enemy.StopDistance; ++f) town.Frames(1);
    town.Frames(10);
    // StandIdle is finished here; the checks below assume an enemy that has reached its target.
    if (!c.moves) {
        EXPECT_LT(FlatDistance(enemy.transform().position(), start), 0.01f);
        EXPECT_FALSE(marksman.enabled()) << "it never starts shooting by itself";
        return;
    }
    EXPECT_LE(distance(), enemy.StopDistance + 0.5f);
    EXPECT_EQ(enemy.rig.agent->speed, 0.0f);
    EXPECT_EQ(test::Movement(enemy), 0);
    EXPECT_TRUE(marksman.enabled());
    EXPECT_EQ(marksman.Target.get(), &target.transform());

    // The target jumps behind the enemy's starting point, so following it means turning back, and
    // the distance is again greater than StopDistance.
    target.transform().SetPosition({0, 0, -12});
    const float before = distance();
    town.Frames(30);
    EXPECT_EQ(enemy.rig.agent->speed, c.speed);
    EXPECT_EQ(test::Movement(enemy), c.movement);
    // Half a second at the walking speed of 3 covers at most 1.5 metres, so a gain of more than 1
    // is asked for.
    EXPECT_LT(distance(), before - 1.0f) << "it follows the target";
    EXPECT_TRUE(marksman.enabled()) << "only death switches the marksman off";
}

// RunAway heads for its target like the two walking behaviours; in this table it differs by speed
// 6 and movement value 2.
INSTANTIATE_TEST_SUITE_P(Table, EnemyBehaviours,
                         ::testing::Values(BehaviourCase{"StandIdle", B::StandIdle, false, 0, 0},
                                           BehaviourCase{"MoveRandomly", B::MoveRandomly, true, 3, 1},
                                           BehaviourCase{"RunAway", B::RunAway, true, 6, 2},
                                           BehaviourCase{"WalkTowardsTarget", B::WalkTowardsTarget, true, 3,
                                                         1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The zero vector is "no destination", so only WalkTowardsTarget's own step goes to the origin.
TEST(Enemy, ATargetAtTheWorldOriginMovesOnlyWalkTowardsTarget) {
    for (auto [behaviour, moves] : {std::pair{B::MoveRandomly, false}, std::pair{B::RunAway, false},
                                    std::pair{B::WalkTowardsTarget, true}}) {
        SCOPED_TRACE(static_cast<int>(behaviour));
        eng::LogCapture quiet;
        test::OpponentsWorld town;
        eng::SceneObject& origin = town.Point({0, 0, 0}, "Target");
        Enemy& enemy = town.Enemy({0, 0, -10}, behaviour, &origin);
        // One second at speed 3 or 6 carries a moving enemy well past the 1 metre threshold.
        town.Seconds(1);
        EXPECT_EQ(FlatDistance(enemy.transform().position(), {0, 0, -10}) > 1.0f, moves);
    }
}

// The path ignores height but the stop test does not: standing right under a target high above,
// the agent still counts as on its way.
TEST(Enemy, ATargetHighAboveKeepsTheAgentWalkingUnderIt) {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    eng::SceneObject& high = town.Point({0, 8, 4}, "Target");
    Enemy& enemy = town.Enemy({0, 0, -6}, B::MoveRandomly, &high);
    // The 10 metres along the ground take a little over three seconds at walking speed. After six
    // the enemy stands below the target, still about 8 metres from it in height, which is more
    // than StopDistance.
    town.Seconds(6);
    EXPECT_LT(FlatDistance(enemy.transform().position(), high.transform().position()), 1.0f);
    EXPECT_EQ(test::Movement(enemy), 1);
    EXPECT_EQ(enemy.rig.agent->speed, enemy.WalkSpeed);
    EXPECT_FALSE(enemy.object().GetComponent<game::LookAtChestAndObjectScript>()->enabled());
}

TEST(Enemy, SpawnedWithinReachItStopsAndShootsInItsFirstFrame) {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    eng::SceneObject& target = town.Point({0, 0, 2}, "Target");
    // The target is 2 metres away, already in reach, so the speed must read 0 and not the running
    // speed of 6.
    Enemy& enemy = town.Enemy({0, 0, 0}, B::RunAway, &target);
    town.Frames(2);
    EXPECT_EQ(enemy.rig.agent->speed, 0.0f);
    EXPECT_TRUE(enemy.object().GetComponent<game::LookAtChestAndObjectScript>()->enabled());
}

// A hunter (the wave arena's enemies hunt the player) stops to shoot only where its target is in
// plain view: within reach but behind a wall it keeps coming, where any other agent stops and
// shoots at the wall for good.
TEST(Enemy, AHunterWithinReachBehindAWallKeepsComingUntilItSeesItsTarget) {
    for (const bool hunter : {false, true}) {
        SCOPED_TRACE(hunter ? "hunter" : "plain agent");
        eng::LogCapture quiet;
        test::OpponentsWorld town;
        std::vector<eng::ContentError> errors;
        eng::ProjectSettings settings = eng::ProjectSettings::Load(FPS_SOURCE_DIR "/content", errors);
        town.world.SetService(&settings);
        town.Make("Wall", {0, 0, 0}, [](eng::SceneObject& o) {
            auto& box = o.AddComponent<eng::BoxCollider>();
            box.size = Vec3(8, 4, 0.5f);
            box.center = Vec3(0, 2, 0);
        });
        eng::SceneObject& target = town.Point({0, 1.2f, 5}, "Target");
        Enemy& enemy = town.Enemy({0, 0, -5}, B::RunAway, &target);
        enemy.StopDistance = 15.0f;
        enemy.StopInSight = hunter;
        town.Frames(10);
        EXPECT_EQ(enemy.rig.agent->speed, hunter ? enemy.RunSpeed : 0.0f);
        for (int f = 0; f < 300 && enemy.rig.agent->speed > 0.0f; ++f) town.Frames(1);
        EXPECT_EQ(enemy.rig.agent->speed, 0.0f);
        EXPECT_TRUE(enemy.object().GetComponent<game::LookAtChestAndObjectScript>()->enabled());
        // The plain agent stays where it stopped; the hunter comes up to the wall and through it
        // (the test's floor knows no wall), stopping once nothing hides the target.
        EXPECT_EQ(enemy.transform().position().z > -0.5f, hunter) << enemy.transform().position().z;
        town.world.SetService<eng::ProjectSettings>(nullptr);
    }
}

// Hit resolution may call Die on an enemy that is already dead (a second pellet, the slow-motion
// bullet after a direct hit): the kill is reported once, and the body is removed once.
TEST(Enemy, DeathIsARagdollReportedOnceAndRemovedTenSecondsLater) {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    game::GamePlayScript& controller = town.Controller();
    eng::SceneObject& target = town.Point({0, 0, 10}, "Target");
    Enemy& enemy = town.Enemy({0, 0, -10}, B::MoveRandomly, &target);
    auto& marksman = *enemy.object().GetComponent<game::LookAtChestAndObjectScript>();
    // Switched on by hand because the target, 20 metres off, is still out of reach; otherwise the
    // check after death would pass without proving anything.
    marksman.SetEnabled(true);
    town.Frames(30);
    // The handle turns false when the body is removed, while the enemy reference may be used only
    // as long as the body exists.
    const eng::Ref<eng::SceneObject> body(enemy.object());
    eng::RigidBody* limb = body->transform().Find("Limb")->object().GetComponent<eng::RigidBody>();
    ASSERT_TRUE(limb->isKinematic) << "alive, the animation drives the figure";

    enemy.Die();
    enemy.Die();
    EXPECT_TRUE(enemy.IsDead);
    EXPECT_EQ(controller.TotalKills, 1) << "one death, one kill";
    EXPECT_FALSE(enemy.rig.agent->enabled());
    EXPECT_FALSE(enemy.rig.anim->enabled());
    EXPECT_FALSE(enemy.rig.capsuleCollider->enabled());
    EXPECT_FALSE(marksman.enabled());
    EXPECT_FALSE(limb->isKinematic) << "the ragdoll falls";
    // Only the limbs are handed to physics; with the root held, the position compared below cannot
    // drift.
    EXPECT_TRUE(enemy.rig.rb->isKinematic) << "the root stays where it fell";

    const Vec3 where = body->transform().position();
    town.Seconds(9.9);
    ASSERT_TRUE(body);
    EXPECT_EQ(body->transform().position(), where) << "a dead agent's update does nothing";
    // A third call just before the removal must neither count another kill nor put the removal
    // off: at 10.1 seconds the body is gone.
    enemy.Die();
    EXPECT_EQ(controller.TotalKills, 1);
    town.Seconds(0.2);
    EXPECT_FALSE(body) << "removed ten seconds after death";
}

}  // namespace
