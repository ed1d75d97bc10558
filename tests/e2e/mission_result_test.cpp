// How a run ends: the complete and failed sequences with their timing, rewards and stored
// progress, one result per run, and the doubled reward.
#include <gtest/gtest.h>

#include <climits>

#include "app/run_events.h"
#include "engine/audio/audio_player.h"
#include "game/mission/characters_holder_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/player/playercontroller.h"
#include "tests/e2e/game_run.h"

namespace {

using game::RunResult;
using test::GameRun;

constexpr int kSecond = 60;  // frames

// Asks whether the object is really on screen, parents included, where activeSelf would look at
// its own switch alone. The reference must be live.
bool Active(const eng::Ref<eng::SceneObject>& o) {
    return o->activeInHierarchy();
}

// The player is looked up through the sound manager on each call, so this works only after a scene
// has created the manager.
const eng::AudioPlayer& Effects() {
    return *game::SoundManagerScript::I->Other;
}
const eng::AudioPlayer& Music() {
    return *game::SoundManagerScript::I->Music;
}

TEST(MissionResult, TheLastKillBannersAtFiveSecondsPaysAdvancesAndOpensTheDialogAtSeven) {
    GameRun run;
    // Level 1 is the second level, and it is also the highest one unlocked, so finishing it has to
    // move both stored numbers.
    run.StartMission({.mode = 0, .level = 1, .unlocked = 1, .cash = 200});  // 4 to kill
    run.Kill(3);
    EXPECT_EQ(run.controller().result(), RunResult::None) << "one kill short: nothing starts";
    run.Kill();
    ASSERT_EQ(run.controller().result(), RunResult::Complete);

    // Each moment is bracketed by 0.1 s on either side: 294 frames is 4.9 s, 12 more is 5.1 s,
    // then 108 and 12 reach 6.9 s and 7.1 s.
    run.Frames(5 * kSecond - 6);
    EXPECT_FALSE(Active(run.ui().MissionCompleteTag));
    EXPECT_EQ(run.Cash(), 200);
    run.Frames(12);
    EXPECT_TRUE(Active(run.ui().MissionCompleteTag));
    // The canvas itself stays on while the parts listed in PlayerUI go off one by one.
    EXPECT_TRUE(Active(run.ui().PlayerCanvas));
    EXPECT_FALSE(run.controller().ObjectiveDialogue->activeSelf());
    for (const auto& part : run.ui().PlayerUI) EXPECT_FALSE(part->activeSelf()) << part->name;
    EXPECT_EQ(Effects().clip(), "victory_sting");
    EXPECT_TRUE(Effects().isPlaying());
    // One per kill, ten per kill as bonus and 500 for the level: 544 on top of the 200 held, so
    // 744. It is paid with the banner, two seconds before the dialog opens.
    EXPECT_EQ(run.Cash(), 200 + 4 + 40 + 500);
    EXPECT_EQ(run.StoredLevel(), 2);
    EXPECT_EQ(run.Unlocked(), 2);
    EXPECT_FALSE(Active(run.ui().MissionCompleteDialogue));

    run.Frames(2 * kSecond - 12);
    EXPECT_FALSE(Active(run.ui().MissionCompleteDialogue));
    run.Frames(12);
    ASSERT_TRUE(Active(run.ui().MissionCompleteDialogue));
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionCompleteDialogue, "KillsValue"), "4");
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionCompleteDialogue, "BonusValue"), "40");
    // The dialog shows the reward of 544, not the new balance.
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionCompleteDialogue, "TotalValue"), "544");
    EXPECT_EQ(Music().clip(), "music_complete");
    EXPECT_TRUE(Music().isPlaying());
}

TEST(MissionResult, DeathBannersAtTwoOpensTheDialogAtThreeAndLeavesTheLevelAlone) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 2, .unlocked = 2, .cash = 50});
    // This capture takes over from the run's own, so the counts below leave out whatever was
    // logged while loading.
    eng::LogCapture log;
    // The player controller starts the dialog on the holder; the dead-player camera the sequence.
    run.ui().OnPlayerDead();
    run.Fail(2.0f, "DeadPlayerCamera");

    // The same bracketing as for a win: 114 frames is 1.9 s and 126 is 2.1 s, around the 2 s wait.
    run.Frames(2 * kSecond - 6);
    EXPECT_FALSE(Active(run.ui().MissionFailedTag));
    run.Frames(12);
    EXPECT_TRUE(Active(run.ui().MissionFailedTag));
    EXPECT_EQ(Effects().clip(), "gameover_sting");
    // 50 held plus the flat 100 for a failure.
    EXPECT_EQ(run.Cash(), 150);
    EXPECT_FALSE(Active(run.ui().MissionFailedDialogue));

    run.Frames(kSecond);  // 3.1 s
    ASSERT_TRUE(Active(run.ui().MissionFailedDialogue));
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionFailedDialogue, "KillsValue"), "0");
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionFailedDialogue, "BonusValue"), "0");
    EXPECT_EQ(GameRun::TextOf(run.ui().MissionFailedDialogue, "TotalValue"), "100");
    EXPECT_EQ(Music().clip(), "music_failed");
    run.Frames(kSecond);  // 4.1 s: the controller activates the open dialog again
    // The dialog is activated twice, near 3 s and near 4 s, but fills in its figures only the
    // first time.
    EXPECT_EQ(log.Count("Updating UI"), 1) << "activating an open dialog changes nothing";

    EXPECT_EQ(run.StoredLevel(), 2);
    EXPECT_EQ(run.Unlocked(), 2);
    EXPECT_FALSE(Active(run.ui().MissionCompleteTag));
}

// The run's result line says why it failed, so a lost fight reads apart from a stray shot (the
// failure zone's reason is checked with the zone).
TEST(MissionResult, AFailedRunSaysWhy) {
    struct Case {
        const char* name;
        void (*cause)(GameRun&);
        game::FailReason reason;
        const char* line;
    } cases[] = {
        {"the player's death",
         [](GameRun&) {
             game::CharactersHolderScript::I->Player->GetComponent<game::playercontroller>()->hitpoints = 0;
         },
         game::FailReason::PlayerDied, "result: failed: the player died"},
        {"a civilian's death",
         [](GameRun& run) {
             const auto civilians = run.world().ObjectsOfType<game::Civilians>();
             ASSERT_FALSE(civilians.empty()) << "the town has passers-by";
             civilians.front()->Die();
         },
         game::FailReason::CivilianShot, "result: failed: a civilian was shot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameRun run;
        run.StartMission({.mode = 0, .level = 0});
        std::string lines;
        app::RunEvents events(run.world(), run.prefs(),
                              [&](const std::string& line) { lines += line + "\n"; });
        c.cause(run);
        for (int i = 0; i < kSecond; ++i) {
            run.Frames(1);
            events.Observe();
        }
        EXPECT_EQ(run.controller().failReason(), c.reason);
        EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    }
}

TEST(MissionResult, RewardsFollowTheFormulas) {
    enum class End { Complete, Failed };
    struct Case {
        const char* what;
        int mode, level, kills;
        End end;
        // The total is kills + 10 x kills + a base of 500 for a completed level or 100 otherwise.
        // Twelve wave kills give 12 + 120 + 100 = 232, and three in a timed death give 3 + 30 +
        // 100 = 133. A failed level pays the bare 100 and reports both figures as 0.
        int total, killFigure, bonusFigure;
    } cases[] = {
        {"3 to kill", 0, 0, 3, End::Complete, 533, 3, 30},
        {"3 to kill of 4 spawned", 0, 2, 3, End::Complete, 533, 3, 30},
        {"5 to kill", 0, 3, 5, End::Complete, 555, 5, 50},
        {"a failed mission, whatever the kills", 0, 5, 2, End::Failed, 100, 0, 0},
        {"12 wave kills when time is up", 1, 0, 12, End::Complete, 232, 12, 120},
        {"a wave death with no kills", 1, 0, 0, End::Failed, 100, 0, 0},
        {"a timed death with 3 kills", 2, 0, 3, End::Failed, 133, 3, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.StartMission({.mode = c.mode, .level = c.level, .cash = 1000});
        // Modes with levels count down to a target, so Kill lowers the counter and the last kill
        // starts the sequence. The other modes have no target: a kill is only reported and added
        // to TotalKills, and something else must end the run.
        if (run.controller().IsModeContainsLevel()) {
            run.Kill(c.kills);
        } else {
            for (int i = 0; i < c.kills; ++i) run.controller().CheckMissionComplate();
            EXPECT_EQ(run.controller().TotalKills, c.kills);
        }
        if (c.end == End::Failed) {
            run.Fail(2.0f);
        } else if (!run.controller().IsModeContainsLevel()) {
            // The timed mode's clock runs the sequence on its own object.
            run.world().CreateObject("Timer").AddComponent<test::Runner>().Run(
                run.controller().MissionComplete());
        }
        // Long enough for the slowest path, a win with its 5 s wait and the dialog 2 s later.
        run.Seconds(8);
        EXPECT_EQ(run.controller().TotalReward, c.total);
        EXPECT_EQ(run.controller().KillReward, c.killFigure);
        EXPECT_EQ(run.controller().Bonus, c.bonusFigure);
        // The balance grows by exactly the total, so the figures shown and the money paid agree
        // and the payment happened once.
        EXPECT_EQ(run.Cash(), 1000 + c.total);
    }
}

TEST(MissionResult, TheFirstResultStartedIsTheRunsOnlyResult) {
    struct Case {
        const char* what;
        // Each script starts one result and then provokes another, with timings that show which
        // one the run keeps.
        std::function<void(GameRun&)> play;
        RunResult result;
        int paid;
        int storedLevel;
    } cases[] = {
        {"a civilian dies during the wait after the last kill",
         [](GameRun& r) {
             r.KillTarget();
             r.Seconds(1);
             // This failure would pay at 3 s, before the win pays at 5 s. The win still stands, so
             // the result is claimed when a sequence starts, not when it pays.
             r.Fail(2.0f);
         },
         RunResult::Complete, 533, 1},
        {"the last enemy dies while the mission is failing",
         [](GameRun& r) {
             r.Fail(2.0f);
             r.Seconds(1);
             r.KillTarget();
         },
         RunResult::Failed, 100, 0},
        {"enemies keep dying after the counter reached zero",
         [](GameRun& r) {
             r.KillTarget();
             // The counter is already 0, so these kills take it to -1 and -2, and each one reports
             // again. The kill after 6 s comes when the reward has been paid.
             r.Kill(2);
             r.Seconds(6);
             r.Kill();
         },
         RunResult::Complete, 533, 1},
        {"a second failure zone",
         [](GameRun& r) {
             r.Fail(0.0f, "Zone");
             // Both zones have no wait and start in the same frame, so the second must find the
             // result taken at once. The third failure arrives after the payment.
             r.Fail(0.0f, "Zone");
             r.Seconds(3);
             r.Fail(2.0f);
         },
         RunResult::Failed, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.StartMission({.mode = 0, .level = 0});
        // Opened after the mission is set up, so the refusal looked for at the end comes from this
        // case's play.
        eng::LogCapture log;
        c.play(run);
        // Leaves time for a late sequence to run out, so a second payment or banner would show in
        // the checks.
        run.Seconds(10);
        EXPECT_EQ(run.controller().result(), c.result);
        EXPECT_EQ(run.Cash(), c.paid);
        EXPECT_EQ(run.StoredLevel(), c.storedLevel);
        EXPECT_EQ(run.Unlocked(), c.storedLevel);
        // The losing side's banner must stay hidden as well, so both tags are compared with this
        // one flag.
        const bool complete = c.result == RunResult::Complete;
        EXPECT_EQ(Active(run.ui().MissionCompleteTag), complete);
        EXPECT_EQ(Active(run.ui().MissionCompleteDialogue), complete);
        EXPECT_EQ(Active(run.ui().MissionFailedTag), !complete);
        EXPECT_TRUE(log.Contains("ignored; this run already ended in"));
    }
}

TEST(MissionResult, AResultWhoseRunnerGoesAwayBeforeItPaysLeavesTheRunOpen) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 0});
    eng::LogCapture log;
    // The sequence runs on this object's component, so its life is tied to the object.
    eng::SceneObject& civilian = run.Fail(2.0f);
    run.Seconds(1);
    // Destroyed at 1 s of a 2 s wait, before anything is paid. The 2 s that follow go past the
    // moment the payment was due.
    run.world().Destroy(&civilian);
    run.Seconds(2);
    EXPECT_EQ(run.controller().result(), RunResult::None);
    EXPECT_EQ(run.Cash(), 0);
    EXPECT_FALSE(Active(run.ui().MissionFailedTag));
    EXPECT_TRUE(log.Contains("MissionFailed stopped before it paid"));

    // With the claim given up, the run can still be won. 533 is the win alone, with no 100 from
    // the abandoned failure.
    run.KillTarget();
    run.Seconds(8);
    EXPECT_EQ(run.controller().result(), RunResult::Complete);
    EXPECT_EQ(run.Cash(), 533);
}

TEST(MissionResult, ADoubleRewardVideoPaysOncePerResult) {
    struct Case {
        const char* what;
        bool complete;
        int first;
    } cases[] = {{"complete", true, 533}, {"failed", false, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.StartMission({.mode = 0, .level = 0});
        eng::LogCapture log;
        // Called before any result, this pays nothing, yet it still logs its entry and so is one
        // of the three counted at the end.
        run.controller().DoubleReward();
        EXPECT_EQ(run.Cash(), 0) << "nothing to double before the result paid";

        if (c.complete)
            run.KillTarget();
        else
            run.Fail(2.0f);
        run.Seconds(8);
        ASSERT_EQ(run.Cash(), c.first);
        const eng::Ref<eng::SceneObject>& dialog =
            c.complete ? run.ui().MissionCompleteDialogue : run.ui().MissionFailedDialogue;

        run.controller().DoubleReward();
        EXPECT_EQ(run.controller().TotalReward, 2 * c.first);
        // After a win, 533 is in hand and the total doubles to 1066, which is paid in full: 533 +
        // 1066 = 1599, three times the first payment. A failure goes from 100 to 300 in the same
        // way.
        EXPECT_EQ(run.Cash(), 3 * c.first) << "the doubled total comes on top of the first payment";
        EXPECT_EQ(GameRun::TextOf(dialog, "TotalValue"), std::to_string(2 * c.first));
        EXPECT_EQ(log.Count("MissionFailedScript"), 1) << "both dialogs are redrawn, open or not";

        // The repeated call is logged but changes neither total nor balance.
        run.controller().DoubleReward();
        EXPECT_EQ(run.controller().TotalReward, 2 * c.first);
        EXPECT_EQ(run.Cash(), 3 * c.first);
        EXPECT_EQ(log.Count("DoubleReward Inside"), 3);
        EXPECT_TRUE(log.Contains("doubled already"));
    }
}

TEST(MissionResult, DisableAllEnemiesSwitchesOffTheEnemiesTheRunSpawned) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 7});
    std::vector<eng::Ref<eng::SceneObject>> enemies;
    // The references are collected before the switch-off, so the loop below looks at the same
    // objects even when they are inactive.
    for (game::Enemy* e : run.world().FindObjectsOfType<game::Enemy>(true))
        enemies.emplace_back(&e->object());
    // Without this count an empty list would pass the loop below unnoticed.
    ASSERT_EQ(enemies.size(), 8u);
    run.controller().DisableAllEnemies();
    for (const auto& e : enemies) {
        ASSERT_TRUE(e) << "deactivated, not removed";
        EXPECT_FALSE(e->activeSelf());
    }
}

// A hand-edited store may hold any balance; a payment must not wrap it round to a debt.
TEST(MissionResult, AHugeStoredBalanceStopsAtTheLargestRatherThanWrapping) {
    GameRun run;
    // Only 100 below the limit, so the 533 for this level would overflow by 433 if simply added.
    run.StartMission({.mode = 0, .level = 0, .cash = INT_MAX - 100});
    run.KillTarget();
    run.Seconds(8);
    EXPECT_EQ(run.Cash(), INT_MAX);
    // The doubled total is refused room in the same way: the balance is already at the limit and
    // stays there.
    run.controller().DoubleReward();
    EXPECT_EQ(run.Cash(), INT_MAX);
}

}  // namespace
