// The level's opening flight to an enemy, the failure zones enemies must not reach, and the HUD's
// pause button.
#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/button.h"
#include "game/mission/mission_failed_trigger.h"
#include "game/mission/pause_screen_script.h"
#include "game/mission/start_cut_scene_camera_script.h"
#include "tests/e2e/player_run.h"

namespace {

using test::PlayerRun;

// The search is told to include inactive objects, because the flight switches its own object off
// when it ends and tests still ask for it afterwards. The result is dereferenced unchecked, so the
// gameplay scene must already be loaded.
game::StartCutSceneCameraScript& Flight(PlayerRun& run) {
    return *run.world().FindObjectOfType<game::StartCutSceneCameraScript>(true);
}

// Until the mission has spawned its enemies and started the flight.
void UntilFlightStarts(PlayerRun& run, int level = 0) {
    // An assertion that fails in this helper returns only from the helper, so a caller goes on to
    // its own checks.
    run.OpenMission({.mode = 0, .level = level});
    // LoadUntil tests the condition before each step, so it returns with GoToPosition just set and
    // no further frame played. Tuning written straight after this call is in place for the next
    // step.
    ASSERT_TRUE(run.LoadUntil([&] {
        auto* flight = run.world().FindObjectOfType<game::StartCutSceneCameraScript>(true);
        return flight != nullptr && flight->GoToPosition;
    }));
}

TEST(IntroFlight, HoldsASecondThenCoversFourPercentAFrameAndHandsOverFacingTheEnemy) {
    PlayerRun run;
    UntilFlightStarts(run);
    game::StartCutSceneCameraScript& flight = Flight(run);
    flight.Speed = 2.0f;
    flight.StopDistance = 3.0f;
    // Taken now because the flight empties GoToPosition when it hands over, and the last check
    // still needs the enemy.
    eng::SceneObject& enemy = flight.GoToPosition->object();
    EXPECT_FALSE(PlayerRun::PlayerActive()) << "the player waits during the flight";
    // Two frames let the flight put its camera at Target plus offsets, the place the hold is
    // measured from.
    run.Frames(2);
    const eng::Vec3 start = flight.transform().position();
    EXPECT_NEAR(glm::length(start - (flight.Target->position() + flight.offsets)), 0.0f, 1e-3f);
    // 54 frames on top of the 2 above make 56, about 0.93 s, so the hold is still running. The
    // position can be compared exactly because nothing has moved the camera yet.
    run.Seconds(0.9);
    EXPECT_EQ(flight.transform().position(), start) << "1 s of looking before it moves";
    // 9 more frames make 65, about 1.08 s, just past the hold.
    run.Seconds(0.15);
    ASSERT_TRUE(flight.StartFollowing);

    // At 60 frames a second Speed 2 covers 2/60 of what is left each frame.
    const eng::Vec3 goal = enemy.transform().position();
    // The step is a share of the remaining distance, so the test compares a ratio and needs no
    // known length: with 30 units left, one frame leaves 29, and 29/30 is 0.9667.
    const float before = glm::length(goal - flight.transform().position());
    run.Frames(1);
    const float after = glm::length(goal - flight.transform().position());
    EXPECT_NEAR(after / before, 1.0f - 2.0f / 60.0f, 1e-3f);
    // A dot product above 0.999 between unit vectors allows an error of about 2.5 degrees.
    EXPECT_GT(glm::dot(flight.transform().forward(), glm::normalize(goal - flight.transform().position())),
              0.999f);

    // The handover switches the flight's object off and drops both of its references, which is
    // what the next three checks look at.
    ASSERT_TRUE(run.UntilPlayerActive());
    EXPECT_FALSE(flight.object().activeSelf());
    EXPECT_FALSE(flight.Target);
    EXPECT_FALSE(flight.GoToPosition);
    const eng::Vec3 toEnemy = enemy.transform().position() - run.player().transform().position();
    const eng::Vec3 facing = run.player().transform().forward();
    // Height is left out of both directions: an enemy standing higher or lower than the player
    // must not count as a wrong heading.
    EXPECT_GT(glm::dot(glm::normalize(eng::Vec2(facing.x, facing.z)),
                       glm::normalize(eng::Vec2(toEnemy.x, toEnemy.z))),
              0.999f)
        << "the player starts facing the enemy";
}

TEST(IntroFlight, ImpossibleTuningIsClampedWithOneLine) {
    // Zero and a negative value are tried separately, each in a fresh run, so one run's log line
    // can't be counted for the other.
    for (float bad : {0.0f, -2.0f}) {
        SCOPED_TRACE(bad);
        PlayerRun run;
        const eng::LogCapture& log = run.log();
        run.OpenMission({.mode = 0, .level = 0});
        ASSERT_TRUE(run.LoadUntil([&] {
            auto* flight = run.world().FindObjectOfType<game::StartCutSceneCameraScript>(true);
            // The bad values are written before every step until GoToPosition is set, so they are
            // there in whichever frame the mission starts the flight. After that the writes stop,
            // and anything the flight has corrected stays corrected.
            if (flight != nullptr && !flight->GoToPosition) flight->StopDistance = flight->Speed = bad;
            return flight != nullptr && flight->GoToPosition;
        }));
        // One line is expected although both values were bad and the flight lasts many frames: the
        // message must not repeat per frame.
        EXPECT_EQ(log.Count("StartCutSceneCameraScript: StopDistance"), 1);
        EXPECT_TRUE(run.UntilPlayerActive()) << "the flight still ends";
    }
}

TEST(IntroFlight, ALevelWithoutALiveEnemyStartsThePlayerAtOnce) {
    PlayerRun run;
    const eng::LogCapture& log = run.log();
    run.OpenMission({.mode = 0, .level = 0});
    // A level whose enemy list came out empty.
    ASSERT_TRUE(run.LoadUntil([&] {
        // The loading frame isn't known in advance, so the list is emptied before every step once
        // the controller exists. Clearing an already empty list does nothing.
        if (game::GamePlayScript::I) game::GamePlayScript::I->modes[0].levels[0].Enemies.clear();
        return PlayerRun::PlayerActive();
    }));
    EXPECT_EQ(log.Count("StartCutSceneCameraScript: no live enemy to fly to; the player starts at once"), 1);
    EXPECT_FALSE(Flight(run).object().activeSelf());
}

TEST(FailureZone, EachEnemyThatWalksInFailsTheMissionAndGoesFiveSecondsLater) {
    PlayerRun run;
    const eng::LogCapture& log = run.log();
    // Starting from no cash makes the final balance equal to what the failure paid.
    run.StartMission({.mode = 0, .level = 0, .cash = 0});
    eng::Scene* scene = run.world().FindScene("GamePlay");
    eng::SceneObject& zone = run.world().CreateObject("Zone", scene);
    zone.transform().SetPosition(eng::Vec3(60.0f, 0.0f, 60.0f));
    auto& box = zone.AddComponent<eng::BoxCollider>();
    box.isTrigger = true;
    box.size = eng::Vec3(6.0f, 4.0f, 6.0f);
    box.center = eng::Vec3(0.0f, 2.0f, 0.0f);
    zone.AddComponent<game::MissionFailedTrigger>();

    // Builds a body that stays where it is put: without gravity it keeps its height of 1, level
    // with the zone's box. The tag is the only thing that tells an enemy from the bystander.
    auto walker = [&](const char* name, const char* tag, float x) -> eng::SceneObject& {
        eng::SceneObject& o = run.world().CreateObject(name, scene);
        o.tag = tag;
        o.AddComponent<eng::BoxCollider>().size = eng::Vec3(0.6f, 1.8f, 0.6f);
        o.AddComponent<eng::RigidBody>().useGravity = false;  // two bodiless colliders never touch
        o.transform().SetPosition(eng::Vec3(x, 1.0f, 60.0f));
        return o;
    };
    eng::SceneObject& first = walker("EnemyA", "Enemy", 50.0f);
    eng::SceneObject& second = walker("EnemyB", "Enemy", 49.0f);
    eng::SceneObject& bystander = walker("Walker", "Untagged", 48.0f);
    // All three stand 10 to 12 units from the zone's centre for two frames, so the move below is
    // an entry and not an overlap from the start.
    run.Frames(2);
    // Putting them on one spot makes them enter together, so two enemies compete for a single
    // result.
    for (eng::SceneObject* o : {&first, &second, &bystander})
        o->transform().SetPosition(eng::Vec3(60.0f, 1.0f, 60.0f));
    run.Frames(3);
    EXPECT_EQ(run.mission().result(), game::RunResult::Failed) << "at once: the first wait is 0 s";
    EXPECT_EQ(log.Count("MissionFailed ignored; this run already ended in MissionFailed"), 1)
        << "the second enemy starts a second sequence, which finds the result taken";
    // These references test false once their object is destroyed, while the plain C++ references
    // above would dangle. That is how the test can ask whether an enemy is gone.
    const eng::Ref<eng::SceneObject> a(&first), b(&second), c(&bystander);
    // With the 3 frames above this reaches about 4.85 s after the entry; the 0.3 s that follows
    // crosses the 5 s mark.
    run.PlayOn(4.8);
    EXPECT_TRUE(a && b) << "still there just before 5 s";
    run.PlayOn(0.3);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c) << "only enemies count";
    // One failure pays 100. A balance of 200 would mean the second enemy's sequence had paid as
    // well.
    EXPECT_EQ(run.Cash(), 100);
}

// The sixth level as it ships: its gunmen push past the player towards the street behind, where
// the failure zone waits. Their kinematic hit boxes are bodies, so one walking in is seen; but
// none is in it while the player is still taking aim.
TEST(FailureZone, TheSixthLevelsZoneWaitsBehindThePlayerAndFiresForItsGunmen) {
    PlayerRun run;
    // Levels count from 0, so level 5 is the object named Level_6 below.
    run.StartMission({.mode = 0, .level = 5, .unlocked = 5});
    run.controller().maxhitpoints = run.controller().hitpoints = 1e9f;  // only the zone can fail it
    eng::SceneObject* zone = run.world().Find("Mode_Missions/Level_6/FailureZone");
    ASSERT_NE(zone, nullptr);
    ASSERT_TRUE(zone->activeInHierarchy());
    run.PlayOn(10.0);
    EXPECT_EQ(run.mission().result(), game::RunResult::None)
        << "no enemy reaches the zone in the first seconds";

    // Whichever active enemy is found will do. It is moved to the zone by hand because walking
    // there would take an unknown time, and three frames let the physics report the contact.
    game::Enemy* gunman = run.world().FindObjectOfType<game::Enemy>();
    ASSERT_NE(gunman, nullptr);
    gunman->object().transform().SetPosition(zone->transform().position());
    run.Frames(3);
    EXPECT_EQ(run.mission().result(), game::RunResult::Failed);
}

TEST(PauseButton, PausesAndResumeGivesTheTimeBack) {
    PlayerRun run;
    run.StartInArena();
    eng::SceneObject& button = *run.world().Find("PlayerCanvas/PauseButton");
    // The pause dialog is inactive until the button is clicked, so the search has to include
    // inactive objects.
    auto& pause = *run.world().FindObjectOfType<game::PauseScreenScript>(true);
    button.GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(pause.object().activeInHierarchy());
    EXPECT_FLOAT_EQ(run.world().clock().timeScale(), game::PauseScreenScript::kPausedTimeScale);
    // Click acts on the button directly, with no pointer position involved, so this test depends
    // on neither layout nor anything lying over the button.
    test::GameRun::ButtonOf(eng::Ref<eng::SceneObject>(&pause.object()), "ResumeButton").Click();
    EXPECT_FALSE(pause.object().activeSelf());
    EXPECT_FLOAT_EQ(run.world().clock().timeScale(), 1.0f);
}

}  // namespace

namespace {

// Both signs are required: a dialog shown while time runs on, or time slowed without the dialog,
// is not a pause. The scale is compared exactly with the script's own constant.
bool Paused(PlayerRun& run) {
    return run.Shown("PlayerCanvas/PauseDialog") &&
           run.world().clock().timeScale() == game::PauseScreenScript::kPausedTimeScale;
}

// The back control (Escape, a phone's back key) as the window hands it over: the named "Back".
TEST(PauseButton, TheBackKeyPausesInPlayAndResumesWhilePaused) {
    PlayerRun run;
    run.StartInArena();
    // The key is only queued here; the frames that follow let the game read it and react.
    run.input().Tap("Back");
    run.Frames(2);
    EXPECT_TRUE(Paused(run));
    run.DismissAds();  // the pause may put an interstitial up: the key can't reach under it
    run.input().Tap("Back");
    run.Frames(2);
    EXPECT_FALSE(run.Shown("PlayerCanvas/PauseDialog"));
    EXPECT_FLOAT_EQ(run.world().clock().timeScale(), 1.0f);
    // A third press shows that resuming left the key working, so the toggle doesn't stop after one
    // round.
    run.input().Tap("Back");
    run.Frames(2);
    EXPECT_TRUE(Paused(run)) << "and pauses again";
}

// A phone's home key or a call sends the game away; the player comes back to the pause dialog.
TEST(PauseButton, GoingToTheBackgroundPausesThePlay) {
    PlayerRun run;
    run.StartInArena();
    run.runtime().application().EnterBackground();
    run.Frames(2);
    EXPECT_TRUE(Paused(run));
    run.runtime().application().EnterForeground();
    run.Frames(2);
    EXPECT_TRUE(Paused(run)) << "still paused on return";
}

TEST(PauseButton, TheBackKeyPausesNothingWhereNoPauseButtonShows) {
    {
        // Each block ends its run before the next begins, since the game's scripts are reached
        // through static pointers that two live runs would share.
        SCOPED_TRACE("a result dialog is up");
        PlayerRun run;
        run.StartMission({.mode = 0, .level = 0});
        run.KillTarget();
        run.PlayOn(8.0);  // the 5 s wait, then the dialog 2 s later
        ASSERT_TRUE(run.ui().MissionCompleteDialogue->activeInHierarchy());
        // The scale is read, not assumed to be 1, because the only claim is that the key leaves it
        // as it was.
        const float scale = run.world().clock().timeScale();
        run.input().Tap("Back");
        run.Frames(2);
        EXPECT_FALSE(run.Shown("PlayerCanvas/PauseDialog"));
        EXPECT_FLOAT_EQ(run.world().clock().timeScale(), scale);
    }
    {
        SCOPED_TRACE("the main menu keeps its on-screen back buttons only");
        PlayerRun run;
        run.StartMenu({});
        run.input().Tap("Back");
        run.Frames(2);
        // Back must neither leave the menu scene nor touch its clock.
        EXPECT_EQ(run.world().activeScene()->name(), "MainMenu");
        EXPECT_FLOAT_EQ(run.world().clock().timeScale(), 1.0f);
    }
}

}  // namespace
