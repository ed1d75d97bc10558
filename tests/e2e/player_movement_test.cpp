// The player moving through the town as the sticks and buttons ask: walking, running and when it
// is refused, crouching under a low ceiling, jumping, falling, ladders.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "tests/e2e/player_run.h"

namespace {

using test::PlayerRun;

// A stretch of open street in the arena's town, facing up the road (+z).
const eng::Vec3 kOpenStreet{20.0f, 0.0f, -60.0f};

TEST(PlayerMovement, SpeedFollowsTheRunButtonsUnlessFiringOrCrouched) {
    struct Case {
        const char* name;
        std::vector<const char*> held;
        float stick;  // "Vertical"
        bool crouch;
        float speed;  // m/s
        bool running;
    } cases[] = {
        {"walk", {}, 1.0f, false, 4.0f, false},
        {"run", {"Run1"}, 1.0f, false, 8.0f, true},
        {"run refused while firing", {"Run1", "Fire1"}, 1.0f, false, 4.0f, false},
        {"auto-forward without the stick", {"Run2"}, 0.0f, false, 8.0f, true},
        {"auto-forward refused while firing", {"Run2", "Fire1"}, 0.0f, false, 4.0f, false},
        {"crouched", {}, 1.0f, true, 1.0f, false},
        {"run refused while crouched", {"Run1"}, 1.0f, true, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        run.StartInArena();
        run.PlaceAt(kOpenStreet);
        if (c.crouch) {
            run.input().Tap("Crouch");
            run.Frames(3);
            ASSERT_TRUE(run.controller().crouching);
        }
        for (const char* button : c.held) run.input().Hold(button);
        run.input().SetAxis("Vertical", c.stick);
        run.Frames(2);
        EXPECT_NEAR(run.FlatTravel(1.0), c.speed, c.speed * 0.05f);
        EXPECT_EQ(run.controller().running, c.running);
        EXPECT_GT(run.player().transform().position().z, kOpenStreet.z) << "forward is up the road";
    }
}

// The ceiling test is a ray 2.2 m straight up: below it neither crouching nor standing up changes.
TEST(PlayerMovement, CrouchToggleNeedsHeadRoom) {
    PlayerRun run;
    run.StartInArena();
    run.PlaceAt(kOpenStreet);
    eng::SceneObject& slab = run.world().CreateObject("LowCeiling", run.world().FindScene("GamePlay"));
    slab.AddComponent<eng::BoxCollider>().size = eng::Vec3(3.0f, 0.2f, 3.0f);
    slab.transform().SetPosition(kOpenStreet + eng::Vec3(0.0f, 2.1f, 6.0f));  // its underside at 2.0 m

    run.input().Tap("Crouch");
    run.Frames(3);
    ASSERT_TRUE(run.controller().crouching) << "in the open the toggle always works";
    run.input().SetAxis("Vertical", 1.0f);
    run.Seconds(6.0);  // at crouch speed, in under the slab
    run.input().SetAxis("Vertical", 0.0f);
    run.Frames(2);
    ASSERT_NEAR(run.player().transform().position().z, slab.transform().position().z, 1.0f);
    run.input().Tap("Crouch");
    run.Frames(3);
    EXPECT_TRUE(run.controller().crouching) << "no room to stand up";

    run.PlaceAt(slab.transform().position() - eng::Vec3(0.0f, 2.1f, 0.0f));
    run.controller().crouching = false;
    run.input().Tap("Crouch");
    run.Frames(3);
    EXPECT_FALSE(run.controller().crouching) << "a standing player can't crouch there either";
}

TEST(PlayerMovement, HeldCrouchLastsWhileTheButtonIsDown) {
    PlayerRun run;
    run.prefs().SetInt("CrouchHold", 1);
    run.StartInArena();
    run.PlaceAt(kOpenStreet);
    run.input().Hold("Crouch");
    run.Frames(3);
    EXPECT_TRUE(run.controller().crouching);
    run.Frames(30);
    EXPECT_TRUE(run.controller().crouching) << "held, not toggled back";
    run.input().Release("Crouch");
    run.Frames(3);
    EXPECT_FALSE(run.controller().crouching);
    run.input().Tap("Crouch");
    run.Frames(3);
    EXPECT_FALSE(run.controller().crouching) << "a tap is over by the next frame";
}

TEST(PlayerMovement, NoJumpInTheSceneFirstSecondsThenOnePerInterval) {
    PlayerRun run;
    run.input().Hold("Jump");
    run.StartMission({.mode = 1});
    std::vector<double> takeOffs;
    bool wasGrounded = true;
    for (int i = 0; i < 60 * 4; ++i) {
        run.Frames(1);
        const bool grounded = run.Grounded();
        if (wasGrounded && !grounded) takeOffs.push_back(run.world().clock().timeSinceSceneLoad());
        wasGrounded = grounded;
    }
    ASSERT_GE(takeOffs.size(), 2u);
    EXPECT_GE(takeOffs[0], 1.2);
    EXPECT_GE(takeOffs[1] - takeOffs[0], 1.5) << "the interval counts from the last airborne frame";
}

// Falling for airTime seconds costs airTime × falldamage × 2 on landing, above the 2 s threshold.
TEST(PlayerMovement, FallDamageOnlyAboveTheThreshold) {
    struct Case {
        float seconds;  // of free fall at gravity 20
        float damage;
    } cases[] = {{1.5f, 0.0f}, {3.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        PlayerRun run;
        run.StartInArena();
        run.controller().falldamage = 10.0f;
        run.PlaceAt(kOpenStreet + eng::Vec3(0.0f, 0.5f * 20.0f * c.seconds * c.seconds, 0.0f));
        float lowest = run.controller().hitpoints;
        for (int i = 0; i < static_cast<int>((c.seconds + 1.0f) * 60.0f); ++i) {
            run.Frames(1);
            lowest = std::min(lowest, run.controller().hitpoints);
        }
        // The landing frame regenerates one frame's worth after the damage.
        EXPECT_NEAR(1000.0f - lowest, std::max(0.0f, c.damage - 100.0f / 60.0f), 3.0f);
    }
}

// The garage's ladder: jump onto it, push the stick forward, climb onto the roof.
TEST(PlayerMovement, ClimbingALadderHidesTheGunAndShowsItAgainOnTheRoof) {
    PlayerRun run;
    run.prefs().SetFloat("Player_MoveSpeed", 6.0f);
    run.StartInArena();
    eng::SceneObject& gun = run.Gun(run.guns().weaponIndex);
    ASSERT_TRUE(gun.activeSelf()) << "the equipped gun is drawn";
    run.PlaceAt(eng::Vec3(-25.6f, 0.0f, -33.0f));
    run.body().rotationX = -90.0f;  // facing the garage wall
    run.Seconds(0.5);

    run.input().SetAxis("Vertical", 1.0f);
    run.input().Hold("Jump");  // until the interval since the placement lets it go
    for (int frame = 0; frame < 120 && !run.controller().inventory->hideweapons; ++frame) run.Frames(1);
    run.input().Release("Jump");
    ASSERT_TRUE(run.controller().inventory->hideweapons) << "the jump never reached ladder mode";
    run.Seconds(0.1);
    EXPECT_TRUE(gun.activeSelf()) << "the holster clip has 0.15 s";
    run.Seconds(0.1);
    EXPECT_FALSE(gun.activeSelf());

    // The body's yaw target holds on the ladder; the look input still adds up for later.
    const float yaw = run.player().transform().eulerAngles().y;
    run.input().SetAxis("Mouse X", 5.0f);
    run.Frames(1);
    run.input().SetAxis("Mouse X", 0.0f);
    run.Seconds(0.5);
    EXPECT_NEAR(eng::DeltaAngle(yaw, run.player().transform().eulerAngles().y), 0.0f, 0.1f);
    EXPECT_GT(run.body().rotationX, -90.0f + 20.0f);

    run.Seconds(4.0);
    EXPECT_GT(run.player().transform().position().y, 4.4f) << "on the garage roof";
    EXPECT_TRUE(run.Grounded());
    EXPECT_TRUE(gun.activeSelf()) << "shown and readied again off the ladder";
}

}  // namespace
