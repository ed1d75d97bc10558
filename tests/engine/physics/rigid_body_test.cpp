/*
 * Steps simple bodies through known motions and compares position, velocity and step count with
 * hand-worked values. The tests cover gravity, force modes, off-centre pushes, kinematic carrying,
 * frozen axes and layer collisions, and a table checks how frame time turns into fixed steps.
 * Forces and velocities are set between steps and their effect is read back from the body or its
 * transform. Tolerances leave room for the error of stepwise integration, so changing the step
 * length can upset them.
 */
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::ForceMode;
using eng::Freeze;
using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;
using test::PhysicsScene;

constexpr double kStep = 0.02;  // the clock's fixed step: one frame of it is one physics step

TEST(RigidBody, FallsUnderGravityAndItsTransformFollows) {
    PhysicsScene scene;
    SceneObject& ball = scene.Ball("Ball", {0, 10, 0});
    scene.Frames(60);  // one second
    // The exact fall is 4.905 m. Integrating in 0.02 s steps can differ by about half a step of
    // final speed, 9.81 * 0.02 / 2 = 0.098 m, which the 0.15 tolerance covers.
    EXPECT_NEAR(ball.transform().position().y, 10.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball.GetComponent<RigidBody>()->velocity().y, -9.81f, 0.1f);
    // Sixty frames of 1/60 s make one second, which holds 50 steps of 0.02 s.
    EXPECT_EQ(scene.physics.stepCount(), 50);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float velocity;  // m/s after one step, for 4 units on 2 kg
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeTheVelocityAsTheirModeSays) {
    PhysicsScene scene;
    SceneObject& o = scene.Make("Puck", Vec3(0), [](SceneObject& p) {
        p.AddComponent<eng::SphereCollider>();
        auto& body = p.AddComponent<RigidBody>();
        body.mass = 2.0f;
        // Without this, gravity would add to the velocity; the mass of 2 separates the modes that
        // divide by mass from those that don't.
        body.useGravity = false;
    });
    auto& body = *o.GetComponent<RigidBody>();
    body.AddForce(Vec3(4, 0, 0), GetParam().mode);
    scene.world.Step(kStep);
    EXPECT_NEAR(body.velocity().x, GetParam().velocity, 1e-4f);
    // No force is added before this second step. One that lingered would double the first result,
    // for instance from 0.04 to 0.08 m/s in Force mode.
    scene.world.Step(kStep);
    EXPECT_NEAR(body.velocity().x, GetParam().velocity, 1e-4f) << "a force counts for one step only";
}

const ForceCase kForceCases[] = {
    {"ForceIsMassTimesAccelerationOverTheStep", ForceMode::Force, 4.0f / 2.0f * 0.02f},
    {"AccelerationIgnoresMass", ForceMode::Acceleration, 4.0f * 0.02f},
    {"ImpulseIsMomentumAtOnce", ForceMode::Impulse, 4.0f / 2.0f},
    {"VelocityChangeIgnoresMass", ForceMode::VelocityChange, 4.0f},
};
INSTANTIATE_TEST_SUITE_P(Table, ForceModes, ::testing::ValuesIn(kForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RigidBody, PushOffCentreAlsoTurnsIt) {
    PhysicsScene scene;
    SceneObject& o = scene.Ball("Ball", Vec3(0));
    auto& body = *o.GetComponent<RigidBody>();
    body.useGravity = false;
    // The torque impulse is (0.5, 0, 0) x (0, 0, 4) = (0, -2, 0), so the spin about Y must be
    // negative. The bound of -1 tests the direction and a clear size, not an exact rate.
    body.AddForceAtPosition(Vec3(0, 0, 4), Vec3(0.5f, 0, 0), ForceMode::Impulse);
    // Read without a step in between: an impulse changes the velocity at once, here by 4 / 1 kg.
    EXPECT_NEAR(body.velocity().z, 4.0f, 1e-4f);
    EXPECT_LT(body.angularVelocity().y, -1.0f) << "pushed forward on its right side, it turns left";
}

TEST(RigidBody, KinematicBodyFollowsItsTransformAndCarriesWhatRestsOnIt) {
    PhysicsScene scene;
    SceneObject& lift = scene.Make("Lift", Vec3(0), [](SceneObject& o) {
        o.AddComponent<eng::BoxCollider>().size = Vec3(4, 0.2f, 4);
        o.AddComponent<RigidBody>().isKinematic = true;
    });
    // The lift's top is at 0.1 and the ball's radius is 0.5, so it would rest at 0.6; it starts 5
    // cm above that.
    SceneObject& crate = scene.Ball("Crate", {0, 0.65f, 0});
    for (int i = 0; i < 60; ++i) {
        // The transform is moved before the frame, so the steps in that frame see the new height.
        // Sixty moves add up to 1 m.
        lift.transform().localPosition.y += 1.0f / 60.0f;
        scene.Frames(1);
    }
    EXPECT_NEAR(lift.transform().position().y, 1.0f, 1e-4f) << "nothing but its transform moves it";
    eng::RaycastHit hit;
    // At y = 1 the ray passes through the raised lift and under the ball, whose lowest point is
    // near 1.1. A collider left at the start height would be missed.
    ASSERT_TRUE(scene.physics.Raycast({{-5, 1.0f, 0}, {1, 0, 0}}, 10.0f, hit));
    EXPECT_EQ(hit.bodyObject, &lift);
    EXPECT_NEAR(crate.transform().position().y, 1.6f, 0.1f);
}

TEST(RigidBody, FrozenAxesHoldUntilCleared) {
    PhysicsScene scene;
    SceneObject& o = scene.Ball("Ball", {0, 5, 0});
    auto& body = *o.GetComponent<RigidBody>();
    body.SetConstraints(Freeze::PositionX | Freeze::PositionZ | Freeze::Rotation);
    body.SetVelocity(Vec3(3, 0, 3));
    body.AddTorque(Vec3(5, 5, 5), ForceMode::Impulse);
    scene.Frames(30);
    const Vec3 p = o.transform().position();
    EXPECT_FLOAT_EQ(p.x, 0.0f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);
    // Half a second of falling is about 1.2 m, from 5 to about 3.8.
    EXPECT_LT(p.y, 4.0f) << "Y is free: it falls";
    EXPECT_NEAR(eng::Angle(o.transform().rotation(), eng::Quat(1, 0, 0, 0)), 0.0f, 1e-3f);

    body.SetConstraints(Freeze::None);
    body.SetVelocity(Vec3(3, 0, 0));
    // At 3 m/s, ten frames cover about 0.5 m.
    scene.Frames(10);
    EXPECT_GT(o.transform().position().x, 0.3f);
}

TEST(RigidBody, CollisionMatrixDecidesWhatCollidesButNotWhatRaysSee) {
    constexpr int kDebris = 8, kGlass = 9;
    PhysicsScene scene;
    SceneObject& pane = scene.Box("Pane", Vec3(0), {10, 0.2f, 10}, kGlass);
    SceneObject& rock = scene.Ball("Rock", {0, 2, 0});
    SceneObject& pebble = scene.Ball("Pebble", {3, 2, 0});
    rock.layer = kDebris;
    // This is a copy, so the changed matrix takes effect only once SetSettings hands it back.
    eng::PhysicsSettings settings = scene.physics.settings();
    settings.SetLayerCollision(kDebris, kGlass, false);
    scene.physics.SetSettings(settings);
    scene.Frames(60);
    EXPECT_LT(rock.transform().position().y, -1.0f) << "debris falls through glass";
    // Pane top at 0.1 plus the ball's radius of 0.5.
    EXPECT_NEAR(pebble.transform().position().y, 0.6f, 0.05f) << "layer 0 still lands on it";
    eng::RaycastHit hit;
    ASSERT_TRUE(scene.physics.Raycast({{0, 5, 0}, {0, -1, 0}}, 10.0f, hit, 1u << kGlass));
    EXPECT_EQ(hit.object, &pane) << "queries look at layers one way";
}

struct TimeCase {
    const char* name;
    float timeScale;
    int frames;
    double frameSeconds;
    int steps;
};

class FixedSteps : public ::testing::TestWithParam<TimeCase> {};

TEST_P(FixedSteps, FollowScaledTime) {
    const TimeCase& c = GetParam();
    PhysicsScene scene;
    scene.world.clock().SetTimeScale(c.timeScale);
    // The frame time passed in is unscaled; the clock applies the scale. At 0.01, 100 frames of
    // 0.02 s come to 0.02 s of scaled time, one step.
    for (int i = 0; i < c.frames; ++i) scene.world.Step(c.frameSeconds);
    EXPECT_EQ(scene.physics.stepCount(), c.steps);
}

// In the last row a frame of one second would need 50 steps, but the cap stops it at 8, or 0.16 s
// of simulation.
const TimeCase kTimeCases[] = {
    {"OnePerFixedStepOfTime", 1.0f, 100, kStep, 100},
    {"HundredTimesRarerAtOneHundredthSpeed", 0.01f, 100, kStep, 1},
    {"PausedNeverSteps", 0.0f, 100, kStep, 0},
    {"SixtyFramesASecondStillFiftySteps", 1.0f, 60, 1.0 / 60.0, 50},
    {"AHitchIsCapped", 1.0f, 1, 1.0, 8},
};
INSTANTIATE_TEST_SUITE_P(Table, FixedSteps, ::testing::ValuesIn(kTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
