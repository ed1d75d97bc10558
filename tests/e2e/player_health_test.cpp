// The player's health: damage and its feedback, death failing the mission, the HUD read-out, the
// once-per-install heal hint and the heal kit's stock.
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/ui_pointer_router.h"
#include "game/mission/die_camera_script.h"
#include "game/player/health_up_script.h"
#include "tests/e2e/player_run.h"

namespace {

using test::PlayerRun;

// Hurts the player through the "Damage" message and checks what follows in hitpoints, overlay,
// indicator, dialogs and HUD. Tests set hitpoints directly to reach a given state, then run frames
// or seconds so that fades, delays and the heal effect can play out. The two tests about the
// mission's result start level 0; the others use the arena. The heal tests reach the kit and its
// buttons through HealKit.
const eng::Vec3 kOpenStreet{20.0f, 0.0f, -60.0f};

// The hit goes through the same named message a receiver on the player listens to, so its full
// handling runs. A null source means a hit that comes from nowhere in particular.
void Hurt(PlayerRun& run, float damage, eng::SceneObject* from = nullptr) {
    game::bulletinfo info;
    info.damage = damage;
    info.HitingOBJ = from;
    run.player().SendMessage("Damage", info);
}

// The full-screen hurt overlay's opacity as drawn.
float HurtOverlay(PlayerRun& run) {
    return run.controller().damageScreen->object().GetComponent<eng::Image>()->color.a;
}

// An attacker behind the player, out of view.
eng::SceneObject& AttackerBehind(PlayerRun& run) {
    // Call this after the player has been placed: the position is worked out once, ten units
    // against his forward direction, and does not follow him later.
    eng::SceneObject& enemy = run.world().CreateObject("Shooter", run.world().FindScene("GamePlay"));
    enemy.tag = "Enemy";
    enemy.transform().SetPosition(run.player().transform().position() -
                                  run.player().transform().forward() * 10.0f);
    return enemy;
}

TEST(PlayerHealth, DamageFeedbackOnlyWhileTheMovementLoopIsSilent) {
    struct Case {
        const char* name;
        float stick;
        float startHitpoints;
        bool feedback;
    } cases[] = {
        {"standing", 0.0f, 1000.0f, true},
        {"walking: the footsteps loop plays", 1.0f, 1000.0f, false},
        {"already below zero", 0.0f, -5.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        run.StartInArena();
        run.PlaceAt(kOpenStreet);
        run.input().SetAxis("Vertical", c.stick);
        // Ten frames with the stick held let the footsteps loop start before the hit arrives.
        run.Frames(10);
        eng::SceneObject& enemy = AttackerBehind(run);
        // Set after the frames above, so that the player's own update does not meet the -5 before
        // the hit does.
        run.controller().hitpoints = c.startHitpoints;
        const float before = run.controller().hitpoints;
        EXPECT_EQ(HurtOverlay(run), 0.0f) << "the overlay is clear until a hit";
        Hurt(run, 50.0f, &enemy);
        // The loss is not cut off at zero: 1000 becomes 950, and -5 becomes -55.
        EXPECT_FLOAT_EQ(run.controller().hitpoints, before - 50.0f) << "the loss is never skipped";
        EXPECT_EQ(run.indicator().created.size(), c.feedback ? 1u : 0u);
        if (c.feedback) {
            EXPECT_EQ(run.indicator().created[0].get(), &enemy);
        }
        run.Frames(1);
        // This matters for the third case: -55 counts as dead, so the view is red although the hit
        // itself gave no feedback. The walking case ends at 950 and stays clear.
        const bool dies = before - 50.0f <= 0.0f;  // death turns the view red as well
        EXPECT_EQ(HurtOverlay(run) > 0.3f, c.feedback || dies) << "the red flash";
    }
}

TEST(PlayerHealth, TheHurtFlashFadesAwayEachHitRestartsItAndDeathLeavesTheScreenRed) {
    PlayerRun run;
    run.StartInArena();
    run.PlaceAt(kOpenStreet);
    run.Frames(10);
    Hurt(run, 10.0f);
    run.Frames(1);
    const float flash = HurtOverlay(run);
    run.Seconds(0.3);
    EXPECT_LT(HurtOverlay(run), flash) << "fading";
    Hurt(run, 10.0f);
    run.Frames(1);
    // Both readings are taken one frame after their hit, at the same stage of the fade, so they
    // can be compared this closely.
    EXPECT_NEAR(HurtOverlay(run), flash, 0.01f) << "a new hit flashes again from the start";
    run.Seconds(0.7);
    EXPECT_EQ(HurtOverlay(run), 0.0f) << "clear again: nothing tints the view while unhurt";
    // 2000 is more than the full 1000 hitpoints, so this hit kills whatever the earlier ones left.
    Hurt(run, 2000.0f);
    run.Seconds(2.0);
    EXPECT_GE(HurtOverlay(run), 0.45f) << "the dead player's view stays red, whatever hit it last";
}

TEST(PlayerHealth, AnAttackerInViewGetsNoIndicator) {
    PlayerRun run;
    run.StartInArena();
    run.PlaceAt(kOpenStreet);
    eng::SceneObject& enemy = AttackerBehind(run);
    // The offset is along the world's axes, not the player's, so the enemy is in view only while
    // the placed player looks along +z.
    enemy.transform().SetPosition(run.player().transform().position() + eng::Vec3(0.0f, 1.5f, 12.0f));
    Hurt(run, 10.0f, &enemy);
    Hurt(run, 10.0f);  // no source: nothing to point at
    EXPECT_TRUE(run.indicator().created.empty());
}

TEST(PlayerHealth, DeathSpawnsTheDeadCameraDeactivatesThePlayerAndFailsTheMission) {
    PlayerRun run;
    // Starting with 50 instead of nothing shows that the payout is added to the balance: 50 + 100
    // = 150.
    run.StartMission({.mode = 0, .level = 0, .cash = 50});
    Hurt(run, 2000.0f);
    run.Frames(1);
    EXPECT_FALSE(run.player().activeSelf());
    ASSERT_NE(run.world().FindObjectOfType<game::DieCameraScript>(), nullptr) << "the dead-player camera";
    run.Seconds(2.2);
    EXPECT_EQ(run.mission().result(), game::RunResult::Failed);
    EXPECT_TRUE(run.ui().MissionFailedTag->activeSelf());
    // Brings the time since the death to about 3.4 seconds, past the dialog's 3-second delay; at
    // 2.2 seconds the result and the tag were already there.
    run.Seconds(1.2);
    EXPECT_TRUE(run.ui().MissionFailedDialogue->activeSelf()) << "3 s after the death";
    EXPECT_EQ(run.Cash(), 150) << "a failed level pays 100";
}

// The run's result is already taken: a later death opens no failed dialog under the complete one.
TEST(PlayerHealth, ADeathAfterTheMissionIsCompleteOpensNothing) {
    PlayerRun run;
    const eng::LogCapture& log = run.log();
    run.StartMission({.mode = 0, .level = 0});
    run.KillTarget();
    // The completed result has to be in place before the player dies, since the test is about
    // which of the two came first.
    run.Seconds(5.1);
    ASSERT_EQ(run.mission().result(), game::RunResult::Complete);
    Hurt(run, 2000.0f);
    // Four seconds is longer than the 3-second delay of the failed dialog, so one that was still
    // coming would have opened by now.
    run.PlayOn(4.0);
    EXPECT_TRUE(run.ui().MissionCompleteDialogue->activeSelf());
    EXPECT_FALSE(run.ui().MissionFailedDialogue->activeSelf());
    EXPECT_FALSE(run.ui().MissionFailedTag->activeSelf());
    EXPECT_EQ(log.Count("the failed dialog stays shut; this run already ended in MissionComplete"), 1);
}

TEST(PlayerHealth, TheHealthLabelRoundsHalvesToTheEvenNeighbour) {
    struct Case {
        float hitpoints;
        const char* label;
        float fill;
    } cases[] = {{855.0f, "86", 0.855f}, {845.0f, "84", 0.845f}, {1000.0f, "100", 1.0f}};
    PlayerRun run;
    run.StartInArena();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hitpoints);
        run.controller().regen = 0.0f;
        run.controller().hitpoints = c.hitpoints;
        run.controller().Update();  // one frame of the player, without the rest of the world
        EXPECT_EQ(run.controller().healthtext->text, c.label);
        EXPECT_NEAR(run.controller().healthBar->fillAmount(), std::max(c.fill, 0.0f), 1e-4f);
    }
    // Regeneration stops at the maximum: its last step never reads 101.
    run.controller().regen = 100.0f;
    run.controller().hitpoints = 999.0f;
    run.Seconds(0.5);
    EXPECT_FLOAT_EQ(run.controller().hitpoints, run.controller().maxhitpoints);
    EXPECT_EQ(run.controller().healthtext->text, "100");
}

TEST(PlayerHealth, TheHealHintShowsOncePerInstallation) {
    struct Case {
        const char* name;
        int haveHealthKit;
        int alreadyShown;
        // The hint belongs to a middle band: 400 shows it, while 600 above and 250 below do not.
        // The table does not pin down the exact edges.
        float hitpoints;
        bool shown;
    } cases[] = {
        {"low health with a kit", 1, 0, 400.0f, true},
        {"shown before", 1, 1, 400.0f, false},
        {"no kit in the store", 0, 0, 400.0f, false},
        {"not low enough", 1, 0, 600.0f, false},
        {"too low", 1, 0, 250.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerRun run;
        // Both flags are stored before the scene starts, so they are there whenever its scripts
        // first read them.
        run.prefs().SetInt("haveHealthKit", c.haveHealthKit);
        run.prefs().SetInt("insulinTutorial", c.alreadyShown);
        run.StartInArena();
        run.controller().regen = 0.0f;
        run.controller().hitpoints = c.hitpoints;
        run.Frames(2);
        EXPECT_EQ(run.controller().insulinTutorial[0]->activeSelf(), c.shown);
        // Showing the hint writes 1. In the other cases the flag keeps its earlier value, so a
        // player who was not shown the hint can still get it later.
        EXPECT_EQ(run.prefs().GetInt("insulinTutorial", 0), c.shown ? 1 : c.alreadyShown);
    }
}

// Create it after the scene has started, because the kit is looked up and dereferenced at once.
// The order of the members matters: kit needs run, and the two buttons need kit. All of them are
// references, so the run must outlive this struct.
struct HealKit {
    PlayerRun& run;
    game::Health_up_script& kit = *run.world().FindObjectOfType<game::Health_up_script>();
    eng::Button& left = *kit.HealthBTN[0];
    eng::Button& right = *kit.HealthBTN[1];
};

TEST(PlayerHealth, HealButtonsSpendTheStoredStockOnlyWhenThereIsSomethingToHeal) {
    PlayerRun run;
    run.StartInArena();
    HealKit heal{run};
    EXPECT_EQ(heal.kit.heals(), 15) << "a new player's stock";
    EXPECT_EQ(heal.kit.healLtext->text, "15");

    heal.left.Click();
    EXPECT_EQ(heal.kit.heals(), 15) << "full health: refused, costs nothing";

    run.controller().hitpoints = 300.0f;
    heal.left.Click();
    // Two clicks cost one heal: the stock goes from 15 to 14, not 13.
    heal.right.Click();  // the same moment: a heal is in progress
    EXPECT_EQ(heal.kit.heals(), 14);
    EXPECT_EQ(run.prefs().GetInt("Player_Heals", -1), 14) << "stored at once";
    EXPECT_FLOAT_EQ(run.controller().hitpoints, run.controller().maxhitpoints);
    EXPECT_TRUE(heal.kit.HeelthPlusParticals->activeSelf());
    EXPECT_EQ(heal.kit.healRtext->text, "14");
    // Just over half a second ends the effect; the loop below waits as long between clicks so that
    // a heal in progress does not refuse the next one.
    run.Seconds(0.55);
    EXPECT_FALSE(heal.kit.HeelthPlusParticals->activeSelf());

    // Twenty clicks against the 14 heals left: the last six find the stock empty and must not take
    // it below zero.
    for (int i = 0; i < 20; ++i) {
        run.controller().hitpoints = 300.0f;
        heal.right.Click();
        run.Seconds(0.55);
    }
    EXPECT_EQ(heal.kit.heals(), 0) << "the stock runs out and is never refilled here";
    EXPECT_EQ(run.prefs().GetInt("Player_Heals", -1), 0);
    // The last click healed nothing. Regeneration is still on here, so the check asks for less
    // than full health, not for exactly 300.
    EXPECT_LT(run.controller().hitpoints, run.controller().maxhitpoints);
}

// The pause and result dialogs lie over the player's HUD: a finger on a heal button while the
// game is paused meets the dialog, and nothing is spent.
TEST(PlayerHealth, NoHealIsTakenThroughThePauseDialog) {
    PlayerRun run;
    run.StartInArena();
    HealKit heal{run};
    // With full health the kit would refuse anyway, so the player is hurt first; an unchanged
    // stock then speaks for the dialog.
    run.controller().hitpoints = 300.0f;
    run.Tap("PlayerCanvas/PauseButton");
    run.DismissAds();
    ASSERT_TRUE(run.Shown("PlayerCanvas/PauseDialog"));
    // Presses at the button's place on screen through the pointer router. Calling Click() would
    // address the button itself and say nothing about what lies over it.
    const eng::Vec2 at = heal.left.object().GetComponent<eng::UiWidget>()->ScreenRect().center();
    eng::UiPointerRouter router(run.world());
    const eng::UiWidget* took = router.PressAt(at);
    // The release completes the tap at the same point, so a heal taken on release would be noticed
    // too.
    router.ReleaseAt(at);
    run.Frames(1);
    EXPECT_EQ(heal.kit.heals(), 15);
    ASSERT_NE(took, nullptr);
    EXPECT_TRUE(
        took->object().transform().IsChildOf(run.world().Find("PlayerCanvas/PauseDialog")->transform()))
        << "the press landed on " << took->object().Path();
}

}  // namespace
