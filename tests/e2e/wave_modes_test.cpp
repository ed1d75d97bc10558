// The level-less modes in the real gameplay scene: waves of running enemies that come again when
// a wave is wiped out, and the countdown that completes the timed mode.
#include <gtest/gtest.h>

#include <vector>

#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/tdm_time_handler_script.h"
#include "game/opponents/enemy.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

std::vector<game::Enemy*> LiveEnemies(GameRun& run) {
    std::vector<game::Enemy*> live;
    // Filters on IsDead rather than on presence, so a killed enemy whose object is still in the
    // world isn't counted.
    for (game::Enemy* e : run.world().FindObjectsOfType<game::Enemy>())
        if (!e->IsDead) live.push_back(e);
    return live;
}

TEST(WaveModes, AWipedOutWaveBringsTheNextOneRunningAtThePlayer) {
    GameRun run;
    run.StartMission({.mode = 1});
    run.Frames(2);
    std::vector<game::Enemy*> first = LiveEnemies(run);
    ASSERT_EQ(first.size(), 4u) << "the first wave is four of a cycle of ten";
    for (game::Enemy* e : first) {
        EXPECT_EQ(e->behaviour, game::Enemy::Behaviour::RunAway);
        EXPECT_EQ(e->StopDistance, 30.0f);
    }
    run.Seconds(1.1);  // the spawners listen from one second after they are enabled
    for (game::Enemy* e : first) e->Die();
    // One frame is enough here because the spawners are already listening when the last enemy of
    // the wave dies.
    run.Frames(1);
    EXPECT_EQ(LiveEnemies(run).size(), 4u) << "the second wave";
    // Two waves of four out of the cycle of ten leave 10 - 4 - 4 = 2.
    EXPECT_EQ(game::EnemyWaveSystemScript::I->EnemiesLeft, 2);
    EXPECT_EQ(run.controller().TotalKills, 4);
}

TEST(WaveModes, AFirstWaveKilledBeforeTheSpawnersListenIsStillFollowedByTheNext) {
    GameRun run;
    run.StartMission({.mode = 1});
    run.Frames(2);
    // These kills come two frames into the run, well before the spawners' one second is up, so the
    // request for the next wave has to wait for them.
    for (game::Enemy* e : LiveEnemies(run)) e->Die();
    // Shows that no new wave has come yet; the four found later are therefore the second wave.
    // Eight would mean the request was answered twice.
    EXPECT_TRUE(LiveEnemies(run).empty());
    run.Seconds(1.1);
    EXPECT_EQ(LiveEnemies(run).size(), 4u) << "the request made while nobody listened is answered once";
}

TEST(WaveModes, TheTimedModeCompletesOnceWhenItsTimeRunsOut) {
    GameRun run;
    run.StartMission({.mode = 2, .cash = 100});
    auto* timer = run.world().FindObjectOfType<game::TDMTimeHandlerScript>();
    ASSERT_NE(timer, nullptr);
    run.Frames(2);
    // The label shows whole seconds: 299 of them, or 4 × 60 + 59.
    EXPECT_EQ(timer->timerText->text, "04:59");
    // Skips to the last half second. The full second that follows runs past zero, so the handler
    // also gets frames after its time is up, in which it must not complete the run again.
    timer->time = 0.5f;
    run.Seconds(1);
    EXPECT_TRUE(timer->timesUp);
    EXPECT_EQ(run.controller().result(), game::RunResult::Complete);
    // The result is set as soon as the time is up, but the dialogue and the cash are checked only
    // after the complete sequence has had time to run.
    run.Seconds(7.2);
    EXPECT_TRUE(run.ui().MissionCompleteDialogue->activeInHierarchy());
    // The 100 the run started with plus the mode's 100.
    EXPECT_EQ(run.Cash(), 200) << "no kills: the timed mode pays its 100";
    EXPECT_EQ(run.log().Count("ignored; this run already ended"), 0) << "the complete sequence starts once";
}

}  // namespace
