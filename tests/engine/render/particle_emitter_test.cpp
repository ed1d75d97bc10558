/*
 * Steps a world frame by frame and checks how many particles an emitter holds and where they are.
 * Each test sets the emitter's fields while its object still waits in a staging scene, then calls
 * Activate, which brings it alive and runs one frame. Tests that switch playOnAwake off get only
 * the particles they ask Emit for, so their counts and positions are exact; the others let the
 * emitter run at its own rate.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_emitter.h"
#include "tests/support/probe.h"

namespace {

using eng::ParticleEmitter;
using eng::Vec3;

// Each member uses the ones above it: the scene needs the world, the object the scene and the
// emitter the object. Their order must stay as it is.
struct Emitter : ::testing::Test {
    eng::World world;
    eng::Scene& staging = world.CreateScene("staging");
    eng::SceneObject& o = world.CreateObject("Smoke", &staging);
    ParticleEmitter& emitter = o.AddComponent<ParticleEmitter>();

    // Fields as content sets them, before the object comes alive.
    void Activate() {
        world.ActivateScene(staging);
        world.Step(test::kFrame);  // the emitter's first frame
    }
};

TEST_F(Emitter, ParticlesExpireAfterTheirLifetimeOfScaledTime) {
    emitter.playOnAwake = false;
    emitter.lifetime = 0.5f;
    Activate();
    emitter.Emit(5);
    // Half a second is 30 frames, so the particles are still there after 29 and gone one frame
    // later.
    test::StepFrames(world, 29);
    EXPECT_EQ(emitter.particleCount(), 5);
    test::StepFrames(world, 1);
    EXPECT_EQ(emitter.particleCount(), 0);
}

TEST_F(Emitter, LifetimeStretchesUnderASlowedClock) {
    emitter.playOnAwake = false;
    emitter.lifetime = 0.5f;
    Activate();
    world.clock().SetTimeScale(0.01f);
    emitter.Emit(1);
    // At a hundredth of the speed half a second lasts 50 s, or 3000 frames.
    test::StepFrames(world, 2999);
    EXPECT_EQ(emitter.particleCount(), 1) << "just short of 50 s of real time";
    test::StepFrames(world, 1);
    EXPECT_EQ(emitter.particleCount(), 0);
}

TEST_F(Emitter, ParticlesFlyAlongForwardAndStayWhereTheyWereEmitted) {
    emitter.playOnAwake = false;
    emitter.spread = 0;
    emitter.speed = 4;
    emitter.lifetime = 10;
    o.transform().localPosition = {1, 2, 3};
    o.transform().SetEulerAngles({0, 90, 0});  // +Z turned to +X
    Activate();
    emitter.Emit(1);
    o.transform().localPosition = {50, 50, 50};  // the gun moves on; the smoke does not follow
    test::StepFrames(world, 30);
    const Vec3 p = emitter.particles()[0].position;
    // Thirty frames are half a second, so at speed 4 the particle has gone 2 units along +X from x
    // = 1.
    EXPECT_NEAR(p.x, 1 + 4 * 0.5f, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-3f);
    EXPECT_NEAR(p.z, 3, 1e-3f);
}

TEST_F(Emitter, GravityPullsParticlesDown) {
    emitter.playOnAwake = false;
    emitter.speed = 0;
    emitter.gravity = 1;
    emitter.lifetime = 10;
    Activate();
    emitter.Emit(1);
    test::StepFrames(world, 60);
    // The allowance covers moving in steps, which at 60 frames a second strays from the exact
    // curve by about 0.08.
    EXPECT_NEAR(emitter.particles()[0].position.y, -0.5f * 9.81f, 0.1f) << "half g t squared after 1 s";
}

TEST_F(Emitter, PlayingEmitsAtTheRateUpToTheCap) {
    emitter.emissionRate = 10;
    emitter.lifetime = 100;
    Activate();
    EXPECT_TRUE(emitter.isPlaying());
    // Activate has already run one frame, so 59 more complete the first second: 10 particles at 10
    // a second.
    test::StepFrames(world, 59);
    EXPECT_EQ(emitter.particleCount(), 10);
    // Another second would bring the count to 20, so stopping at 12 is the cap at work.
    emitter.maxParticles = 12;
    test::StepFrames(world, 60);
    EXPECT_EQ(emitter.particleCount(), 12);
    emitter.Stop();
    // With the cap raised and a lifetime of 100 s, only Stop can be what holds the count at 12.
    emitter.maxParticles = 100;
    test::StepFrames(world, 60);
    EXPECT_EQ(emitter.particleCount(), 12) << "stopped: no more emission";
}

TEST_F(Emitter, OnePlayWithoutLoopEmitsForItsDurationThenStops) {
    emitter.loop = false;
    emitter.duration = 0.5f;
    emitter.emissionRate = 20;
    emitter.lifetime = 100;
    Activate();
    test::StepFrames(world, 60);
    EXPECT_FALSE(emitter.isPlaying());
    // 20 a second for half a second gives 10, though twice that time has passed.
    EXPECT_EQ(emitter.particleCount(), 10);
    emitter.Play();
    EXPECT_TRUE(emitter.isPlaying());
}

}  // namespace
