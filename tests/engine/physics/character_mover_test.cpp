/*
 * Drives a CharacterMover over floors, walls, steps and ramps, and checks where it ends up, what
 * it reports and whether rays find it. Course holds the scene, the player and its fall speed. Each
 * Go picks the vertical speed from the grounded state left by the Move before it, moves, and then
 * steps the scene by one frame, so the order of calls matters. The tests mostly run a fixed number
 * of frames and compare the position with distances worked out from the speed.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/character_mover.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::CharacterMover;
using eng::CollisionFlags;
using eng::SceneObject;
using eng::Vec3;
using test::ContactProbe;
using test::PhysicsScene;

constexpr float kFrame = 1.0f / 60.0f;

// A floor with its top at y = 0 and a 2 m by 0.5 m player standing at the origin, driven as a
// game does: a horizontal speed, gravity building up while in the air, a small push down on the
// ground so it stays grounded.
struct Course : PhysicsScene {
    // References are bound in the order declared here: player must stay first, because mover and
    // probe are both taken from it.
    SceneObject& player;
    CharacterMover& mover;
    ContactProbe& probe;
    float fall = 0.0f;

    // The centre 1 m up puts the object's position at the feet of the 2 m capsule, so position().y
    // reads as height above the floor.
    explicit Course(Vec3 start = {0, 0.3f, 0})
        : player(Make("Player", start,
                      [](SceneObject& o) { o.AddComponent<CharacterMover>().center = Vec3(0, 1, 0); })),
          mover(*player.GetComponent<CharacterMover>()),
          probe(player.AddComponent<ContactProbe>()) {
        Floor();
    }

    CollisionFlags Go(Vec3 speed) {
        // On the ground the speed is reset to -1; in the air it grows by 9.81 / 60, so the first
        // frame after leaving a ledge has about -1.16 m/s.
        fall = mover.isGrounded() ? -1.0f : fall - 9.81f * kFrame;
        // Move takes a displacement, not a speed: 3 m/s becomes 0.05 m for this frame.
        const CollisionFlags flags = mover.Move((speed + Vec3(0, fall, 0)) * kFrame);
        Frames(1);
        return flags;
    }
    void Run(Vec3 speed, int frames) {
        for (int i = 0; i < frames; ++i) Go(speed);
    }
    Vec3 position() const { return player.transform().position(); }
};

TEST(CharacterMover, StandsOnAFloorWithoutSinkingOrJittering) {
    Course course;
    course.Run(Vec3(0), 30);  // drop the first few centimetres
    // Both start far outside any real height, so the first frame replaces them.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 120; ++i) {
        course.Go(Vec3(0));
        ASSERT_TRUE(course.mover.isGrounded()) << "frame " << i;
        lowest = std::min(lowest, course.position().y);
        highest = std::max(highest, course.position().y);
    }
    EXPECT_LT(highest - lowest, 1e-3f);
    EXPECT_NEAR(lowest, course.mover.skinWidth, 2e-3f) << "it keeps skinWidth above the floor";
}

TEST(CharacterMover, WallStopsItAndReportsTheHit) {
    Course course;
    SceneObject& wall = course.Box("Wall", {2, 1, 0}, {1, 4, 20});  // its face at x = 1.5
    course.Run(Vec3(3, 0, 0), 60);
    // The face is at 1.5 and the capsule's radius is 0.5, so the centre stops just short of x =
    // 1.0; unhindered it would have gone 3 m.
    EXPECT_LT(course.position().x, 1.0f);
    EXPECT_GT(course.position().x, 1.0f - course.mover.skinWidth - 0.01f);
    EXPECT_NEAR(course.mover.velocity().x, 0.0f, 0.05f);

    // Drops the hits gathered during the run, so that the count below covers a single Move.
    course.probe.controllerHits.clear();
    const CollisionFlags flags = course.Go(Vec3(3, 0, 0));
    EXPECT_TRUE(eng::Has(flags, CollisionFlags::Sides));
    EXPECT_TRUE(eng::Has(flags, CollisionFlags::Below));
    const auto& hits = course.probe.controllerHits;
    ASSERT_EQ(std::count_if(hits.begin(), hits.end(),
                            [&](const auto& h) { return &h.collider->object() == &wall; }),
              1);
    const auto wallHit = *std::find_if(hits.begin(), hits.end(),
                                       [&](const auto& h) { return &h.collider->object() == &wall; });
    EXPECT_EQ(wallHit.controller, &course.mover);
    // The normal points out of the wall at the player, against the direction of the move.
    EXPECT_NEAR(wallHit.normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(wallHit.moveDirection.x, 1.0f, 1e-3f);
}

TEST(CharacterMover, SlidesAlongAWallWhenMovingDiagonally) {
    Course course;
    course.Box("Wall", {2, 1, 0}, {1, 4, 40});
    course.Run(Vec3(3, 0, 3), 60);
    EXPECT_LT(course.position().x, 1.0f);
    EXPECT_NEAR(course.position().z, 3.0f, 0.1f) << "the part along the wall goes on at full speed";
    EXPECT_NEAR(course.mover.velocity().z, 3.0f, 0.05f);
}

struct StepCase {
    const char* name;
    float height;
    bool climbs;
};

class Steps : public ::testing::TestWithParam<StepCase> {};

TEST_P(Steps, ClimbsOnlyWhatStepOffsetAllows) {
    const StepCase& c = GetParam();
    Course course;
    course.Box("Step", {2.5f, c.height / 2, 0}, {3, c.height, 10});  // from x = 1 to 4
    // 90 frames at 2 m/s make 3 m, enough to end on top of the step; a blocked player stops at 1 -
    // 0.5 = 0.5 instead.
    course.Run(Vec3(2, 0, 0), 90);
    if (c.climbs) {
        EXPECT_GT(course.position().x, 2.0f);
        EXPECT_NEAR(course.position().y, c.height + course.mover.skinWidth, 0.01f);
    } else {
        EXPECT_LT(course.position().x, 0.51f);
        EXPECT_NEAR(course.position().y, course.mover.skinWidth, 0.01f);
    }
}

// Course leaves stepOffset at its default, and the two middle rows bracket it closely: 0.28 passes
// and 0.35 does not. Changing that default may mean new heights here.
const StepCase kStepCases[] = {
    {"LowStep", 0.2f, true},
    {"JustUnderStepOffset", 0.28f, true},
    {"JustOverStepOffset", 0.35f, false},
    {"Wall", 0.6f, false},
};
INSTANTIATE_TEST_SUITE_P(Table, Steps, ::testing::ValuesIn(kStepCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
    const char* name;
    float degrees;
    bool climbs;
};

class Slopes : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(Slopes, WalksUpOnlyWhatSlopeLimitAllows) {
    const SlopeCase& c = GetParam();
    Course course({-1, 0.1f, 0});
    // A 10 m ramp whose top surface leaves the floor at x = 1, rising towards +X.
    const eng::Quat tilt = glm::angleAxis(glm::radians(c.degrees), Vec3(0, 0, 1));
    // (-5, 0.1, 0) is the low edge of the top face in the ramp's own space. Subtracting it after
    // the turn places that edge at (1, 0, 0) for any angle, so there is no lip to climb.
    course.Make("Ramp", Vec3(1, 0, 0) - tilt * Vec3(-5, 0.1f, 0), [&](SceneObject& o) {
        o.transform().localRotation = tilt;
        o.AddComponent<eng::BoxCollider>().size = Vec3(10, 0.2f, 10);
    });
    // Four metres of walking from x = -1. At 30 degrees the ground rises about 0.58 m per metre,
    // so the 0.5 m asked for is passed within the first metre of ramp.
    course.Run(Vec3(2, 0, 0), 120);
    if (c.climbs)
        EXPECT_GT(course.position().y, 0.5f);
    else
        EXPECT_LT(course.position().y, 0.15f);
}

const SlopeCase kSlopeCases[] = {
    {"GentleRampIsWalkedUp", 30.0f, true},
    {"SteepRampIsAWall", 60.0f, false},
};
INSTANTIATE_TEST_SUITE_P(Table, Slopes, ::testing::ValuesIn(kSlopeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterMover, IsHitByRaysAndCrouchesWhenItsHeightChanges) {
    Course course;
    course.Run(Vec3(0), 20);
    const eng::Ray atHead{{-5, 1.6f, 0}, {1, 0, 0}};
    eng::RaycastHit hit;
    ASSERT_TRUE(course.physics.Raycast(atHead, 10.0f, hit));
    EXPECT_EQ(hit.collider, &course.mover);

    course.mover.height = 1.0f;
    // Halving the height alone would lift the feet; moving the centre to 0.5 keeps the bottom at 0
    // and brings the top to 1 m, under the ray at 1.6.
    course.mover.center = Vec3(0, 0.5f, 0);
    course.Go(Vec3(0));
    EXPECT_FALSE(course.physics.Raycast(atHead, 10.0f, hit)) << "the new capsule is in place after the Move";
    EXPECT_TRUE(course.mover.isGrounded());
}

}  // namespace
