/*
 * Drives one gun through scripted controls and checks its rate of fire, ammunition, reloads,
 * grenades, melee and aiming. Each case with a gun builds a fresh Armoury and calls Draw() before
 * it sets currentammo or presses anything, because activation starts a reload that would refill
 * the clip under it. It then holds or taps a control, steps frames and reads the gun, the
 * inventory and the player controller. Shots are counted by the marks they leave on the wall. A
 * held control stays down until released, so later steps of a case can still be under an earlier
 * Hold.
 */
#include "game/player/generic_shooter.h"

#include <gtest/gtest.h>

#include "tests/game/player/armoury.h"

namespace {

using test::Armoury;

TEST(GenericShooter, HeldFireShootsOncePerFireClipAndTappingIsNoFaster) {
    // A shot every 0.25 s / 1.25 = 0.2 s, that is every 12 frames.
    for (const bool tapping : {false, true}) {
        Armoury a;
        a.Draw();
        a.gun->ammobag = 0;  // no reload in between
        if (!tapping) a.controls.Hold("Fire1");
        for (int frame = 0; frame < 120; ++frame) {
            // The control goes down on even frames and up on odd ones, 60 presses in 120 frames,
            // and must still give about ten shots.
            if (tapping) frame % 2 == 0 ? a.controls.Hold("Fire1") : a.controls.Release("Fire1");
            a.Frames(1);
        }
        EXPECT_NEAR(a.Rays(), 120 / 12, 1) << (tapping ? "tapping" : "holding");
        // One ray per shot here, so the rounds spent equal the marks on the wall.
        EXPECT_EQ(a.gun->currentammo, 20 - a.Rays());
    }
}

// Eight marks for one round: the clip goes from 20 to 19, not to 12.
TEST(GenericShooter, AShotgunSpendsOneRoundOnEightRays) {
    Armoury a;
    a.gun->projectilecount = 8;
    a.Draw();
    a.controls.Tap("Fire1");
    a.Frames(3);
    EXPECT_EQ(a.Rays(), 8);
    EXPECT_EQ(a.gun->currentammo, 19);
}

// One row of the refill arithmetic: clip size, rounds before the reload, rounds in reserve, rounds
// after. The reserve can lower the clip, and a negative count can push it past its size: 20 - (-1)
// = 21.
struct RefillCase {
    int clip;
    int before;
    int reserve;
    int after;
};

class Refill : public ::testing::TestWithParam<RefillCase> {};

// RefilledClip is static and works on plain numbers, so no world is needed. It returns the new
// clip alone, which leaves the reserve to its caller.
TEST_P(Refill, TheClipFillsFromTheReserveWithoutSpendingIt) {
    const RefillCase& c = GetParam();
    EXPECT_EQ(game::genericShooter::RefilledClip(c.clip, c.before, c.reserve), c.after);
}

INSTANTIATE_TEST_SUITE_P(Cases, Refill,
                         ::testing::Values(RefillCase{20, 5, 200, 20},  // a full clip
                                           RefillCase{20, 0, 7, 7},     // a small reserve fills an empty clip to it
                                           RefillCase{20, 15, 7, 7},    // and leaves a fuller clip at it
                                           RefillCase{20, 7, 7, 7},     // already at the reserve
                                           RefillCase{20, -1, 200, 21}  // below zero, the gap wins
                                           ));

TEST(GenericShooter, HoldingReloadRefillsHalfwayThroughTheClipAndKeepsTheReserve) {
    Armoury a;
    a.Draw();
    a.gun->currentammo = 5;
    a.controls.Hold("Reload");
    a.Frames(2);
    a.controls.Release("Reload");
    EXPECT_TRUE(a.gun->isreloading);
    // While the reload runs, the player can neither switch weapons nor climb; both must come back
    // when it ends.
    EXPECT_FALSE(a.inventory->canswitch);
    EXPECT_FALSE(a.controller->canclimb);
    // The waits bracket the refill: 2 + 27 frames are 0.48 s, just short of half the 1 s clip, 6
    // more make 0.58 s, just past it, and the last 30 reach 1.08 s, past the end.
    a.Seconds(Armoury::kReloadClip / 2 - 0.05);
    EXPECT_EQ(a.gun->currentammo, 5);
    a.Seconds(0.1);
    EXPECT_EQ(a.gun->currentammo, 20);
    EXPECT_EQ(a.gun->ammobag, 200);
    EXPECT_EQ(a.inventory->WeaponsAmmo[0], 200) << "the inventory keeps the reserve";
    a.Seconds(Armoury::kReloadClip / 2);
    EXPECT_FALSE(a.gun->isreloading);
    EXPECT_TRUE(a.inventory->canswitch);
    EXPECT_TRUE(a.controller->canclimb);

    a.controls.Hold("Reload");  // a full clip: nothing to do
    a.Frames(2);
    EXPECT_FALSE(a.gun->isreloading);
}

TEST(GenericShooter, AReserveOfSevenLeavesSevenInTheClipEmptyOrNotAndKeepsSeven) {
    Armoury a;
    a.Draw();
    a.gun->ammobag = 7;
    a.gun->currentammo = 0;  // an empty clip reloads by itself
    a.Seconds(Armoury::kReloadClip + 0.1);
    EXPECT_EQ(a.gun->currentammo, 7);
    EXPECT_EQ(a.gun->ammobag, 7);

    // A clip fuller than the reserve is brought down to it, 15 to 7, and the reserve still reads 7
    // after two reloads.
    a.gun->currentammo = 15;
    a.controls.Tap("Reload");
    a.Seconds(Armoury::kReloadClip + 0.1);
    EXPECT_EQ(a.gun->currentammo, 7);
    EXPECT_EQ(a.gun->ammobag, 7);
}

TEST(GenericShooter, TheLowAmmoLabelShowsAtHalfTheClipAndGoesWithTheNextReload) {
    Armoury a;
    a.gun->ammobag = 200;
    a.Draw();
    // The loops below step one frame at a time, so the label is read in the very frame the count
    // reaches 11 and then 10, half of the clip of 20.
    a.controls.Hold("Fire1");
    while (a.gun->currentammo > 11) a.Frames(1);
    EXPECT_FALSE(a.lowAmmo.activeSelf()) << "11 rounds left";
    while (a.gun->currentammo > 10) a.Frames(1);
    EXPECT_TRUE(a.lowAmmo.activeSelf()) << "after the tenth shot";
    a.controls.Release("Fire1");
    // The last shot's clip takes 0.2 s; this waits it out before asking for the reload.
    a.Seconds(0.3);
    a.controls.Tap("Reload");
    a.Frames(3);
    EXPECT_TRUE(a.gun->isreloading);
    EXPECT_FALSE(a.lowAmmo.activeSelf());
}

TEST(GenericShooter, ADryGunClicksAndStaysDry) {
    Armoury a;
    a.Draw();
    // Two rounds and no reserve: one second of held fire has time for five shots, so the count of
    // two comes from the ammunition and not from the rate.
    a.gun->currentammo = 2;
    a.gun->ammobag = 0;
    a.controls.Hold("Fire1");
    a.Seconds(1);
    EXPECT_EQ(a.Rays(), 2);
    EXPECT_EQ(a.gun->currentammo, 0);
    EXPECT_FALSE(a.gun->canfire);
    EXPECT_FALSE(a.gun->canreload);
    EXPECT_EQ(a.gun->myAudioSource->clip(), "gun_empty") << "the click, while fire is held";
    // Fire is still held, so a gun that reloaded from nothing would leave a third mark.
    a.Seconds(1);
    EXPECT_EQ(a.Rays(), 2);
}

TEST(GenericShooter, AGrenadePullsTheGunDownForItsThrowAndASecondWithinASecondIsIgnored) {
    Armoury a;
    a.Draw();
    a.controls.Tap("ThrowGrenade");
    a.Frames(3);
    EXPECT_TRUE(a.gun->retract);
    EXPECT_FALSE(a.gun->canfire);
    EXPECT_TRUE(a.grenade.activeSelf());
    // The time of the accepted throw is kept; a second throw that went through would change it.
    const float thrown = a.inventory->lastGrenade;
    a.Seconds(0.5);
    a.controls.Tap("ThrowGrenade");
    a.Frames(3);
    EXPECT_EQ(a.inventory->lastGrenade, thrown) << "too soon";
    a.Seconds(0.7);  // 1.2 s after the throw
    EXPECT_FALSE(a.gun->retract);
    EXPECT_TRUE(a.gun->canfire);
    EXPECT_FALSE(a.grenade.activeSelf());
    // A real shot shows that the gun works again, beyond its flags reading so.
    a.controls.Tap("Fire1");
    a.Frames(3);
    EXPECT_EQ(a.Rays(), 1);
}

TEST(GenericShooter, MeleeTogglesTheStrikeWeaponAndBlocksFireUntilPutAway) {
    Armoury a;
    a.Draw();
    a.controls.Tap("Melee");
    a.Frames(3);
    EXPECT_TRUE(a.melee.activeSelf());
    EXPECT_TRUE(a.gun->IsMeleWeaponActive);
    a.controls.Tap("Fire1");
    a.Frames(3);
    // Three frames are enough for a shot when the gun is up, as the shotgun case shows, so no mark
    // means that fire was blocked.
    EXPECT_EQ(a.Rays(), 0);
    a.controls.Tap("Melee");
    a.Frames(3);
    EXPECT_FALSE(a.melee.activeSelf());
    EXPECT_TRUE(a.gun->canfire);
}

TEST(GenericShooter, AimingEasesBothFieldsOfViewAndIsRefusedWhileRunningOrReloading) {
    Armoury a;
    a.Draw();
    a.controls.Hold("Aim");
    a.Frames(1);
    // nextField is the goal and changes at once; the cameras move towards it over the following
    // frames.
    EXPECT_EQ(a.gun->nextField, a.gun->aimFOV);
    // The camera eases by 2 x frame time of the remaining gap each frame.
    const float before = a.mainCamera->fieldOfView;
    a.Frames(1);
    EXPECT_NEAR(a.mainCamera->fieldOfView, before + (45 - before) * (2.0f / 60.0f), 1e-3f);
    // Each frame leaves 29/30 of the gap, so after 240 frames the main camera's 20 degrees are
    // down to less than 0.01.
    a.Seconds(4);
    EXPECT_NEAR(a.mainCamera->fieldOfView, 45, 0.1f);
    EXPECT_NEAR(a.weaponCamera->fieldOfView, 20, 0.1f);

    a.controller->running = true;
    a.Frames(2);
    EXPECT_EQ(a.gun->nextField, a.gun->normalFOV) << "no aiming on the run";
    EXPECT_FALSE(a.gun->canfire) << "and the gun is lowered";
    a.controls.Hold("Fire1");
    a.Frames(1);
    EXPECT_EQ(a.Rays(), 1) << "fire brings it up and shoots in the same frame";
    a.controls.Release("Fire1");

    a.controller->running = false;
    a.Seconds(0.3);  // the shot's clip plays out first
    a.controls.Tap("Reload");
    a.Frames(3);
    // Aim is still held and the player no longer runs, so the reload alone can explain the normal
    // field; without a reload the next check would mean nothing.
    ASSERT_TRUE(a.gun->isreloading);
    EXPECT_EQ(a.gun->nextField, a.gun->normalFOV) << "no aiming during a reload";
}

}  // namespace
