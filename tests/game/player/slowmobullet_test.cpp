/*
 * Flies a slow-motion bullet at a target frame by frame and checks how long the flight takes in
 * real time, while the bullet itself changes the world's time scale. A flight ends when the bullet
 * object is destroyed, which the fixture notices through a reference that turns empty. Arrival and
 * a vanished target both restore normal time, but only the vanished target brings the HUD back.
 * The last test runs the follow camera by itself, without a bullet.
 */
#include "game/player/slowmobullet.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/mission/ui_holder_script.h"
#include "tests/support/probe.h"

namespace {

// A bullet fired down +Z at a target some metres away, with the HUD canvas it hides.
struct Flight {
    eng::World world;
    eng::LogCapture log;
    eng::SceneObject& canvas = world.CreateObject("PlayerCanvas");
    eng::SceneObject& targetObject = world.CreateObject("Target");
    // These references become empty when their object is destroyed, so a test can ask whether the
    // bullet or its camera still exists.
    eng::Ref<eng::SceneObject> bulletObject;
    eng::Ref<game::slowmobullet> bullet;
    eng::Ref<game::BulletCameraFollowScript> camera;

    explicit Flight(float distance) {
        // The UI holder and its canvas must be in place before the bullet component is added: the
        // bullet is not handed the canvas, yet the HUD is already hidden when this constructor
        // returns.
        auto& ui = world.CreateObject("UIHolder").AddComponent<game::UIHolderScript>();
        ui.PlayerCanvas = &canvas;
        targetObject.transform().SetPosition({0, 0, distance});
        eng::SceneObject& b = world.CreateObject("Bullet");
        eng::SceneObject& cam = world.CreateObject("BulletCamera");
        cam.transform().SetParent(&b.transform());
        auto& follow = cam.AddComponent<game::BulletCameraFollowScript>();
        // Off from the start, so that finding it enabled after arrival shows the bullet switched
        // it on.
        follow.SetEnabled(false);
        auto& s = b.AddComponent<game::slowmobullet>();
        s.target = &targetObject.transform();
        s.BulletCamera = &follow;
        bulletObject = &b;
        bullet = &s;
        camera = &follow;
    }

    // Real seconds until the bullet is gone, at 60 frames a second; -1 if it outlives the limit.
    double FlyOut(double limit = 30) {
        const int frames = static_cast<int>(limit * 60);
        for (int i = 1; i <= frames; ++i) {
            world.Step(test::kFrame);
            if (!bulletObject) return i * test::kFrame;
        }
        return -1;
    }
};

TEST(Slowmobullet, TenMetresTakeTheSlowTheCruiseTheCreepAndTheNearLegsInRealTime) {
    Flight flight(10);
    // No step has run yet: slow motion starts as soon as the bullet is added.
    EXPECT_FLOAT_EQ(flight.world.clock().timeScale(), game::slowmobullet::kSlowest);
    EXPECT_FALSE(flight.canvas.activeSelf()) << "the HUD goes at spawn";
    EXPECT_TRUE(game::slowmobullet::lstbult);

    // The cruise starts after 2 real seconds, within a frame.
    test::StepFrames(flight.world, 119);
    // 119 frames are about 1.98 s, just short of the switch; two more make about 2.02 s, just past
    // it.
    EXPECT_FLOAT_EQ(flight.world.clock().timeScale(), game::slowmobullet::kSlowest);
    test::StepFrames(flight.world, 2);
    EXPECT_FLOAT_EQ(flight.world.clock().timeScale(), game::slowmobullet::kCruise);
    // At a scale of 0.001 the bullet covers 0.1 m per real second, so 2 s give 0.2 m. One frame of
    // cruise at 2.5 m/s is the allowed overshoot.
    EXPECT_NEAR(flight.bulletObject->transform().position().z, 0.2f, 2.5f * test::kFrame);

    // 0.2 m at 0.001 in 2 s, 7.3 m at 0.025, 0.5 m at 0.001 and the last 2 m at 0.01. Time
    // scales change between frames, so the cruise may overrun 2.5 m by one frame's travel,
    // which the creep at 0.001 then takes 25 frames to make up.
    const double expected = 2.0 + 7.3 / 2.5 + 0.5 / 0.1 + 2.0 / 1.0;
    const double oneCruiseFrameAtCreep = (2.5 * test::kFrame) / 0.1;
    // The legs sum to 2 + 2.92 + 5 + 2 = 11.92 s. The 121 frames stepped above are added because
    // FlyOut starts counting at zero.
    EXPECT_NEAR(121 * test::kFrame + flight.FlyOut(), expected, oneCruiseFrameAtCreep + test::kFrame);
    EXPECT_EQ(flight.world.clock().timeScale(), 1.0f) << "exactly normal time after arrival";
    EXPECT_FALSE(game::slowmobullet::lstbult);
    ASSERT_TRUE(flight.camera);
    EXPECT_EQ(flight.camera->target.get(), &flight.targetObject.transform());
    EXPECT_TRUE(flight.camera->enabled());
    // The camera began as the bullet's child and would be destroyed with it if it were still
    // attached.
    EXPECT_EQ(flight.camera->transform().parent(), nullptr) << "the camera outlives the bullet";
    EXPECT_FALSE(flight.canvas.activeSelf()) << "the HUD waits for the mission's result";
}

TEST(Slowmobullet, ATargetInsideTwoMetresIsApproachedAtOneMetrePerRealSecond) {
    Flight flight(1.5f);
    flight.world.Step(test::kFrame);
    EXPECT_TRUE(flight.bullet->once) << "the exit sound plays at once";
    EXPECT_FLOAT_EQ(flight.world.clock().timeScale(), game::slowmobullet::kNear);
    // The whole 1.5 m falls within the last leg at 1 m/s, hence 1.5 s. The frame stepped before
    // FlyOut isn't added; the two-frame tolerance covers it.
    EXPECT_NEAR(flight.FlyOut(), 1.5, 2 * test::kFrame);
}

TEST(Slowmobullet, ATargetThatVanishesRestoresTimeAndTheHud) {
    Flight flight(10);
    // Half a second in, the bullet is still in its first slow leg, so time has to be restored from
    // the slowest scale.
    test::StepFrames(flight.world, 30);
    flight.world.Destroy(&flight.targetObject);
    EXPECT_GT(flight.FlyOut(1), 0) << "the bullet goes too";
    EXPECT_EQ(flight.world.clock().timeScale(), 1.0f);
    EXPECT_TRUE(flight.canvas.activeSelf());
    EXPECT_FALSE(game::slowmobullet::lstbult);
}

TEST(BulletCameraFollowScript, SettlesBehindAndAboveTheBodyLookingAtIt) {
    eng::World world;
    eng::SceneObject& body = world.CreateObject("Body");
    body.transform().SetPosition({5, 0, 5});
    body.transform().SetEulerAngles({0, 90, 0});  // facing +X
    auto& follow = world.CreateObject("Camera").AddComponent<game::BulletCameraFollowScript>();
    follow.transform().SetPosition({5, 1, -5});
    test::StepFrames(world, 1);
    // Compared exactly, since the camera must not move at all before it has a target.
    EXPECT_EQ(follow.transform().position(), eng::Vec3(5, 1, -5)) << "nothing without a target";

    follow.SetTarget(body.transform());
    // The camera eases towards its place, so it gets ten seconds to settle.
    test::StepFrames(world, 600);
    const eng::Vec3 at = follow.transform().position();
    // The body faces +X, so behind it means smaller x: 15 m back from 5 is -10. Height is 5 m
    // above the body, and z stays in line with it.
    EXPECT_NEAR(at.x, 5 - 15, 0.05f);
    EXPECT_NEAR(at.y, 5, 0.05f);
    EXPECT_NEAR(at.z, 5, 0.05f);
    const eng::Vec3 toBody = glm::normalize(body.transform().position() - at);
    EXPECT_NEAR(glm::dot(follow.transform().forward(), toBody), 1.0f, 1e-4f);
}

}  // namespace
