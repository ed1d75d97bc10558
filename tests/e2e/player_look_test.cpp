// Looking around with the look pad's axes: the stored sensitivity, aiming, the pitch clamp and
// the endless yaw.
#include <gtest/gtest.h>

#include <optional>

#include "tests/e2e/player_run.h"

namespace {

using test::PlayerRun;

// How far one frame of look input (2 units across, 1 up) turns the body and tilts the view.
eng::Vec2 OneFrameOfLook(PlayerRun& run, bool aiming) {
    if (aiming) run.input().Hold("Aim");
    run.Frames(1);
    const float yaw = run.body().rotationX;
    const float pitch = run.view().rotationY;
    run.input().SetAxis("Mouse X", 2.0f);
    run.input().SetAxis("Mouse Y", 1.0f);
    run.Frames(1);
    run.input().SetAxis("Mouse X", 0.0f);
    run.input().SetAxis("Mouse Y", 0.0f);
    return eng::Vec2(run.body().rotationX - yaw, run.view().rotationY - pitch);
}

TEST(PlayerLook, TheStoredSensitivityScalesBothAxesAndAimSlowsThem) {
    struct Case {
        const char* name;
        std::optional<float> stored;  // nothing: a store that never had the key
        bool aim;
        float perUnit;  // degrees per unit of look input
    } cases[] = {
        {"stored sensitivity", 3.0f, false, 3.0f},
        {"aiming", 3.0f, true, 2.0f},
        {"zero freezes the look", 0.0f, false, 0.0f},
        {"nothing stored looks at the first start's sensitivity", std::nullopt, false, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        if (c.stored) run.prefs().SetFloat("Player_MoveSpeed", *c.stored);
        run.StartInArena();
        const eng::Vec2 turned = OneFrameOfLook(run, c.aim);
        EXPECT_NEAR(turned.x, 2.0f * c.perUnit, 1e-3f);
        // The idle sway moves the pitch by at most 0.01 a frame while not aiming.
        EXPECT_NEAR(turned.y, 1.0f * c.perUnit, c.aim ? 1e-3f : 0.011f);
        EXPECT_EQ(run.view().idleSway, c.aim ? 0.0f : 0.01f);
        EXPECT_FLOAT_EQ(run.body().totalOffsetX, 0.0f) << "no kick-back configured";
    }
}

// The Controls settings scale the stored sensitivity per axis and while aiming; invert-Y tilts the
// other way.
TEST(PlayerLook, TurningTiltingAndAimingHaveTheirOwnScale) {
    struct Case {
        const char* name;
        float yaw, pitch, aim;
        int invert;
        bool aiming;
        float yawPerUnit, pitchPerUnit;
    } cases[] = {
        {"turning faster than tilting", 1.5f, 0.5f, 1.0f, 0, false, 4.5f, 1.5f},
        {"inverted tilt", 1.0f, 1.0f, 1.0f, 1, false, 3.0f, -3.0f},
        {"a slower aim", 1.0f, 1.0f, 0.5f, 0, true, 1.0f, 1.0f},
        {"aim scales with the axis too", 2.0f, 1.0f, 1.0f, 0, true, 4.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        run.prefs().SetFloat("Player_MoveSpeed", 3.0f);
        run.prefs().SetFloat("LookYawScale", c.yaw);
        run.prefs().SetFloat("LookPitchScale", c.pitch);
        run.prefs().SetFloat("LookAimScale", c.aim);
        run.prefs().SetInt("LookInvertY", c.invert);
        run.StartInArena();
        const eng::Vec2 turned = OneFrameOfLook(run, c.aiming);
        EXPECT_NEAR(turned.x, 2.0f * c.yawPerUnit, 1e-3f);
        EXPECT_NEAR(turned.y, c.pitchPerUnit, c.aiming ? 1e-3f : 0.011f);
    }
}

TEST(PlayerLook, PitchStopsAtSeventyDegreesAndYawTurnsWithoutEnd) {
    PlayerRun run;
    run.prefs().SetFloat("Player_MoveSpeed", 6.0f);
    run.StartInArena();
    // At sensitivity 6, 20 units ask for 120 degrees a frame, so the very first frame already
    // overshoots the 70 degree limit.
    run.input().SetAxis("Mouse Y", 20.0f);
    run.input().SetAxis("Mouse X", 20.0f);
    float maxYaw = 0.0f;
    for (int i = 0; i < 60; ++i) {
        run.Frames(1);
        EXPECT_LE(run.view().rotationY, 70.0f + 0.011f);
        // The yaw may pass 360 by one frame's turn before it wraps, hence the extra 120.
        EXPECT_LE(run.body().rotationX, 360.0f + 120.0f);
        // The peak is kept because the last frame's yaw can be anywhere in the turn after
        // wrapping.
        maxYaw = std::max(maxYaw, run.body().rotationX);
    }
    EXPECT_GT(maxYaw, 300.0f) << "120 degrees a frame for a second wraps several times";
    EXPECT_GT(run.view().rotationY, 69.0f);
    // Euler angles read back from a rotation lie between 0 and 360, so a pitch of -70 shows up as
    // 290.
    EXPECT_NEAR(eng::EulerAngles(run.view().transform().localRotation).x, 360.0f - 70.0f, 2.0f)
        << "the camera eases up to the limit (looking up is a negative pitch)";

    run.input().SetAxis("Mouse Y", -40.0f);
    run.Frames(30);
    EXPECT_GE(run.view().rotationY, -70.0f - 0.011f);
}

TEST(PlayerLook, TheBodyEasesTowardTheYaw) {
    PlayerRun run;
    run.prefs().SetFloat("Player_MoveSpeed", 6.0f);
    run.StartInArena();
    const float startYaw = run.player().transform().eulerAngles().y;
    run.input().SetAxis("Mouse X", 5.0f);  // 30 degrees
    run.Frames(1);
    run.input().SetAxis("Mouse X", 0.0f);
    // DeltaAngle gives the shortest signed turn, so a start near 0 or 360 doesn't spoil the
    // difference.
    const float firstStep = eng::DeltaAngle(startYaw, run.player().transform().eulerAngles().y);
    // One frame covers 12.5 / 60 of the remaining 30 degrees, which is 6.25; a body that snapped
    // to the yaw would show 30.
    EXPECT_NEAR(firstStep, 30.0f * 12.5f / 60.0f, 0.5f) << "eased by 12.5 × frame time";
    run.Seconds(2.0);
    EXPECT_NEAR(eng::DeltaAngle(startYaw, run.player().transform().eulerAngles().y), 30.0f, 0.1f);
}

}  // namespace
