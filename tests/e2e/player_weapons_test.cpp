// The five gun slots: the armoury's gun drawn at the start, switching by slot and by direction,
// and the reserve counts.
#include <gtest/gtest.h>

#include "game/mission/custom_player_handler_scipt.h"
#include "tests/e2e/player_run.h"

namespace {

using test::PlayerRun;

// Which slots hold an active gun, as "0...." with a dot for every holstered one.
std::string Drawn(PlayerRun& run) {
    std::string s;
    // The slot index doubles as its digit, so a slot keeps its single character only while there
    // are at most ten of them. Two guns active at once would show as two digits, which lets the
    // callers check holstering as well as drawing.
    for (size_t i = 0; i < run.guns().Weapons.size(); ++i)
        s += run.guns().Weapons[i]->object().activeSelf() ? static_cast<char>('0' + i) : '.';
    return s;
}

TEST(PlayerWeapons, TheStoredGunIsDrawnHalfASecondAfterTheStartWithoutTouchingTheIcon) {
    PlayerRun run;
    run.prefs().SetInt("EquipedWeapon", 2);
    run.StartMission({.mode = 1});
    // The icon is read straight after the start, before the gun is drawn, so the last check can
    // tell whether the draw changed it.
    const std::string icon = run.guns().Imagetarget->sprite;
    // The two waits end at 0.4 and 0.6 seconds, one on each side of the half-second draw.
    run.Seconds(0.4);
    EXPECT_EQ(Drawn(run), ".....");
    run.Seconds(0.2);
    EXPECT_EQ(Drawn(run), "..2..");
    EXPECT_EQ(run.guns().Imagetarget->sprite, icon);
}

TEST(PlayerWeapons, SwitchingBySlot) {
    // A step names its call as text so that one table can mix relative switches with direct ones.
    // The expectations hold after each step, not just at the end, so a repeated step shows that
    // the second call changes nothing.
    struct Step {
        const char* call;  // "next", "previous" or a slot number
        const char* drawn;
        int current;
    };
    struct Case {
        const char* name;
        int start;
        std::vector<Step> steps;
    } cases[] = {
        {"the first switch always switches", 0, {{"0", "0....", 0}}},
        {"the same slot again does nothing", 0, {{"3", "...3.", 3}, {"3", "...3.", 3}}},
        {"next on the last slot stays there", 4, {{"next", "....4", 4}, {"next", "....4", 4}}},
        {"previous on slot 0 stays there", 1, {{"previous", "0....", 0}, {"previous", "0....", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        run.prefs().SetInt("EquipedWeapon", c.start);
        run.StartInArena();
        for (const Step& step : c.steps) {
            const std::string call = step.call;
            if (call == "next") {
                run.guns().NextWeapon();
            } else if (call == "previous") {
                run.guns().PreviousWeapon();
            } else {
                run.guns().SwitchWeaponWithIndex(std::stoi(call));
            }
            // The wait outlasts the half-second draw; without it the next step would start in the
            // middle of a switch and the drawn slot would still be the old one.
            run.Seconds(0.6);
            EXPECT_EQ(Drawn(run), step.drawn) << call;
            EXPECT_EQ(run.guns().currentweapon, step.current);
        }
    }
}

// The switches come at 0 and 0.2 seconds, so their draws end at about 0.5 and 0.7. The checks at
// 0.55 and 0.75 fall just after each one: first slot 1 alone, then slot 3 alone, which also shows
// that the second draw puts slot 1 away.
TEST(PlayerWeapons, TwoSwitchesWithinHalfASecondLeaveTheSecondGunDrawn) {
    PlayerRun run;
    run.StartInArena();
    run.guns().SwitchWeaponWithIndex(1);
    run.Seconds(0.2);
    run.guns().SwitchWeaponWithIndex(3);
    run.Seconds(0.35);
    EXPECT_EQ(Drawn(run), ".1...") << "the first draw ends first";
    run.Seconds(0.2);
    EXPECT_EQ(Drawn(run), "...3.");
    // Unlike the draw at the start, a switch does set the icon to the new slot's image.
    EXPECT_EQ(run.guns().Imagetarget->sprite, run.guns().WeaponsImage[3]);
}

// The search wraps at both ends and passes over slots that aren't owned: from slot 0 with only 0
// and 3 owned, a step of 1 passes 1 and 2 and stops at 3. It must also end when no slot is owned
// or the direction is 0, where a loop waiting for an owned slot would hang the test.
TEST(PlayerWeapons, StepToTheNextOwnedSlot) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int start, dir;
        int current;
        const char* drawn;
    } cases[] = {
        {"backwards from slot 0 lands on the last owned", {0, 2, 4}, 0, -1, 4, "....4"},
        {"a step of -2 below slot 0 lands on the last slot", {1, 4}, 1, -2, 4, "....4"},
        {"forwards skips what isn't owned", {0, 3}, 0, 1, 3, "...3."},
        {"the only owned slot is where it starts", {2}, 2, 1, 2, "..2.."},
        {"nothing owned: the search ends, nothing changes", {}, 1, 1, 1, ".1..."},
        {"nothing owned, no direction", {}, 1, 0, 1, ".1..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        // Ownership is stored per slot with the number in front, as in "3IsGunUnlocked", and is
        // written before the scene starts.
        for (int slot : c.owned) run.prefs().SetInt(std::to_string(slot) + "IsGunUnlocked", 1);
        run.prefs().SetInt("EquipedWeapon", c.start);
        run.StartInArena();
        run.guns().SwitchWeaponNP(c.dir);
        run.Seconds(0.6);
        EXPECT_EQ(run.guns().currentweapon, c.current);
        EXPECT_EQ(Drawn(run), c.drawn);
    }
}

TEST(PlayerWeapons, StepsComeAtMostEveryHalfSecond) {
    PlayerRun run;
    // Slot 2 is owned too, so the second call has somewhere to go; staying on 1 can then only mean
    // that the step was refused for coming too soon.
    for (int slot : {0, 1, 2}) run.prefs().SetInt(std::to_string(slot) + "IsGunUnlocked", 1);
    run.StartInArena();
    run.guns().SwitchWeaponNP(1);
    run.guns().SwitchWeaponNP(1);
    EXPECT_EQ(run.guns().currentweapon, 1);
    run.Seconds(0.6);
    run.guns().SwitchWeaponNP(1);
    EXPECT_EQ(run.guns().currentweapon, 2);
}

// The switching controls as a player reaches them (the touch button, the wheel, E and Q, number
// keys, shoulder buttons all drive these names): only guns the armoury sold are reached.
TEST(PlayerWeapons, TheSwitchingControlsReachOnlyTheGunsThePlayerOwns) {
    struct Case {
        const char* name;
        std::vector<int> bought;  // the armoury's purchases ("WeaponUnloked<slot>")
        int start;
        std::vector<const char*> taps;
        const char* drawn;
    } cases[] = {
        {"next skips the guns not bought", {3}, 0, {"NextWeapon"}, "...3."},
        {"previous wraps to the last bought", {2, 4}, 0, {"PreviousWeapon"}, "....4"},
        {"the equipped gun counts as owned", {4}, 1, {"NextWeapon", "NextWeapon"}, ".1..."},
        {"a number draws its slot when bought", {2}, 0, {"Weapon3"}, "..2.."},
        {"a number of a gun not bought does nothing", {}, 0, {"Weapon4"}, "0...."},
        {"nothing else owned: next stays", {}, 2, {"NextWeapon"}, "..2.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        for (int slot : c.bought) run.prefs().SetInt("WeaponUnloked" + std::to_string(slot), 1);
        run.prefs().SetInt("EquipedWeapon", c.start);
        run.StartInArena();
        run.Seconds(0.6);
        for (const char* tap : c.taps) {
            run.input().Tap(tap);
            run.Seconds(0.6);
        }
        EXPECT_EQ(Drawn(run), c.drawn);
    }
}

TEST(PlayerWeapons, ReserveCounts) {
    PlayerRun run;
    run.StartInArena();
    run.guns().PickAmmo(3, 40);
    EXPECT_EQ(run.guns().WeaponsAmmo[3], 40) << "another slot's count only grows";
    // The current slot's count is set, not reduced: 30 followed by 12 leaves 12, where a
    // subtraction would leave 18. No gun was stored for this run, so the current slot is 0.
    run.guns().InitCurrentWeaponAmmo(30);
    run.guns().UpdateCurrentWeaponAmmo(12);
    EXPECT_EQ(run.guns().WeaponsAmmo[0], 12);
    run.guns().PickAmmo(9, 5);  // no such slot: a line, nothing else
    EXPECT_EQ(run.guns().WeaponsAmmo.size(), 5u);
}

TEST(PlayerWeapons, TheShortcutReturnsFromTheTemporaryWeapon) {
    PlayerRun run;
    run.StartInArena();
    auto& shortcut = *run.player().GetComponent<game::CustomPlayerHandlerScipt>();
    shortcut.EquipWeaponLastWeapon();
    run.Seconds(0.6);
    EXPECT_EQ(Drawn(run), "0....") << "before any choice it returns to weapon 0";
    shortcut.EquipWeapon(2);
    // Taking the temporary weapon must not overwrite the remembered choice, or there would be
    // nothing to return to; the id stays 2.
    shortcut.EquipWeapon(game::CustomPlayerHandlerScipt::kTemporaryWeapon);
    EXPECT_EQ(shortcut.weaponToEquipID, 2);
    // A later ordinary choice does replace the remembered one, so the return below draws slot 4
    // and not 2.
    shortcut.EquipWeapon(4);
    run.Seconds(0.6);
    shortcut.EquipWeaponLastWeapon();
    run.Seconds(0.6);
    EXPECT_EQ(Drawn(run), "....4");
}

}  // namespace
