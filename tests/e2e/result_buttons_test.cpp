// The buttons that leave a run, pressed as a player presses them: the result dialogs step the
// stored level and load a scene through the loading overlay; the pause dialog slows time to a
// hundredth and restores it.
#include <gtest/gtest.h>

#include "game/mission/pause_screen_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

// Picks both the way a mission is brought to its end and the dialog that is expected afterwards.
enum class End { Complete, Failed };

// Plays the stored mission to its result and waits for the dialog.
void PlayTo(GameRun& run, End end) {
    // A mode with levels is won by killing its target. A mode without them has no such target
    // here, so the completion routine is run directly by a component on a new object.
    if (end == End::Failed)
        run.Fail(2.0f);
    else if (run.controller().IsModeContainsLevel())
        run.KillTarget();
    else  // the timed mode's clock ends it
        run.world().CreateObject("Timer").AddComponent<test::Runner>().Run(
            run.controller().MissionComplete());
    // Eight seconds outlast the five-second wait between the end of the mission and its result.
    run.Seconds(8);
}

// Returns a reference into the current scene's UI, so it is looked up again for each use and
// shouldn't be kept across a scene load.
const eng::Ref<eng::SceneObject>& Dialog(GameRun& run, End end) {
    return end == End::Complete ? run.ui().MissionCompleteDialogue : run.ui().MissionFailedDialogue;
}

TEST(ResultButtons, StepTheStoredLevelAndLoadTheNextScene) {
    struct Case {
        const char* what;
        int mode, level;
        End end;
        const char* button;
        int storedAfter;
        const char* scene;
    } cases[] = {
        {"next after a middle level", 0, 2, End::Complete, "NextButton", 3, "GamePlay"},
        {"next after the last level", 0, 7, End::Complete, "NextButton", 7, "GamePlay"},
        {"next in a mode without levels", 1, 0, End::Complete, "NextButton", 0, "MainMenu"},
        {"replay after a middle level", 0, 2, End::Complete, "RestartButton", 2, "GamePlay"},
        {"replay after the last level", 0, 7, End::Complete, "RestartButton", 6, "GamePlay"},
        {"replay with the stored level at 0", 1, 0, End::Complete, "RestartButton", 0, "GamePlay"},
        {"try again after a failure", 0, 4, End::Failed, "RestartButton", 4, "GamePlay"},
        {"home after a win", 0, 2, End::Complete, "HomeButton", 3, "MainMenu"},
        {"home after a failure", 0, 4, End::Failed, "HomeButton", 4, "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.StartMission({.mode = c.mode, .level = c.level, .unlocked = 7});
        PlayTo(run, c.end);
        ASSERT_TRUE(Dialog(run, c.end)->activeInHierarchy());

        GameRun::ButtonOf(Dialog(run, c.end), c.button).Click();
        EXPECT_EQ(run.StoredLevel(), c.storedAfter);
        EXPECT_TRUE(game::LoadingScript::I->LoadingCanvas->activeSelf()) << "the overlay shows while loading";
        ASSERT_TRUE(run.LoadedInto(c.scene));
        EXPECT_TRUE(game::LoadingScript::I->LoadingCanvas->activeSelf())
            << "covering the frame that built it";
        run.Frames(1);
        EXPECT_FALSE(game::LoadingScript::I->LoadingCanvas->activeSelf());
        if (std::string(c.scene) == "GamePlay") {
            ASSERT_TRUE(run.UntilPlayerActive());
            EXPECT_EQ(run.controller().SelectedLevel, c.mode == 0 ? c.storedAfter : 0);
        }
    }
}

TEST(ResultButtons, TheMainMenuPlayButtonStartsTheStoredMission) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 1, .unlocked = 1});
    PlayTo(run, End::Complete);
    GameRun::ButtonOf(run.ui().MissionCompleteDialogue, "HomeButton").Click();
    ASSERT_TRUE(run.LoadedInto("MainMenu"));
    run.Frames(1);
    EXPECT_EQ(game::SoundManagerScript::I->Music->clip(), "music_menu");

    run.Tap("MenuCanvas/MainMenuPanel/PlayButton");
    run.Tap("MenuCanvas/ModeSelectionPanel/ModeButton_0");
    run.Tap("MenuCanvas/MissionSelectionPanel/Grid/MissionButton_3");
    ASSERT_TRUE(run.LoadedInto("GamePlay"));
    ASSERT_TRUE(run.UntilPlayerActive());
    EXPECT_EQ(run.controller().SelectedLevel, 2) << "the level the win advanced to";
}

std::string DialogPath(End end) {
    return end == End::Complete ? "PlayerCanvas/MissionCompleteDialogue"
                                : "PlayerCanvas/MissionFailedDialogue";
}

// Double your reward, as a player takes it: the result's button (on the complete dialog through
// the "double your reward" prompt), the whole video, then back on the result with the doubled
// total and no second offer.
TEST(ResultButtons, TheDoubleRewardPaysOnceAndLeavesThePlayerOnTheResult) {
    for (const End end : {End::Complete, End::Failed}) {
        SCOPED_TRACE(end == End::Complete ? "complete" : "failed");
        GameRun run;
        run.StartMission({.mode = 0, .level = 0});
        PlayTo(run, end);
        run.DismissAds();
        const std::string dialog = DialogPath(end);
        const int total = run.controller().TotalReward;
        const int cashBefore = run.Cash();
        eng::Services& ads = run.runtime().services();

        run.Tap(dialog + "/RewardButton");
        if (end == End::Complete) {
            ASSERT_TRUE(run.Shown("RewardCanvas/MissionCompleteRewardUI"))
                << "the prompt takes the dialog's place";
            EXPECT_FALSE(run.Shown(dialog));
            run.Tap("RewardCanvas/MissionCompleteRewardUI/WatchButton");
        }
        ASSERT_TRUE(ads.mediation->ShowingFullScreen()) << "the rewarded video is on screen";
        run.Frames(6 * 60);  // its countdown runs on real time while the game stands still
        EXPECT_EQ(run.Cash(), cashBefore + 2 * total) << "the doubled total is paid on top, once";
        run.DismissAds();

        EXPECT_TRUE(run.Shown(dialog)) << "closing the video returns to the result";
        EXPECT_FALSE(run.Shown("RewardCanvas/MissionCompleteRewardUI"));
        EXPECT_EQ(GameRun::TextOf(Dialog(run, end), "TotalValue"), std::to_string(2 * total));
        EXPECT_FALSE(run.Shown(dialog + "/RewardButton")) << "no second offer after a paid double";
        EXPECT_FALSE(ads.mediation->ShowingFullScreen()) << "no interstitial put over the result again";
    }
}

TEST(ResultButtons, NoThanksGivesTheCompleteDialogBackWithItsOfferAndNoNewAdvertisement) {
    GameRun run;
    run.prefs().SetInt("FirstMissionOver", 1);  // a player for whom advertisements are on
    run.StartMission({.mode = 0, .level = 0});
    PlayTo(run, End::Complete);
    run.DismissAds();
    const int shown = run.log().Count("Interstitial dismissed") + run.log().Count("HandleInterstitialClosed");
    run.Tap("PlayerCanvas/MissionCompleteDialogue/RewardButton");
    run.Tap("RewardCanvas/MissionCompleteRewardUI/NoThanksButton");
    run.Frames(2);
    EXPECT_TRUE(run.Shown("PlayerCanvas/MissionCompleteDialogue/RewardButton"));
    EXPECT_FALSE(run.Shown("AdScreen/FullScreenAd")) << "the result's placement came with the result";
    EXPECT_EQ(run.log().Count("Interstitial dismissed") + run.log().Count("HandleInterstitialClosed"), shown);
}

// The true argument includes inactive objects, because the pause screen can be hidden until the
// game is paused. The result is dereferenced unchecked, so call this only while a scene that has a
// pause screen is loaded.
game::PauseScreenScript& PauseScreen(GameRun& run) {
    return *run.world().FindObjectOfType<game::PauseScreenScript>(true);
}

TEST(ResultButtons, PausingStretchesTheFiveSecondWaitToFiveHundredSecondsOfRealTime) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 0});
    run.KillTarget();
    PauseScreen(run).PauseGame();
    EXPECT_FLOAT_EQ(run.world().clock().timeScale(), 0.01f);
    // The pause placement may put an interstitial up; the player closes it and stays paused.
    eng::Services& ads = run.runtime().services();
    for (int frame = 0; frame < 600; ++frame) {
        run.Frames(1);
        if (!ads.mediation->ShowingFullScreen()) break;
        ads.screen()->CloseClicked();  // does nothing until its close control shows
    }
    run.Frames(1);
    ASSERT_FALSE(ads.mediation->ShowingFullScreen());
    ASSERT_FLOAT_EQ(run.world().clock().timeScale(), 0.01f);

    const double longestFrame = eng::Clock::kMaximumDeltaTime;  // real seconds a frame may cover
    const double realStart = run.world().clock().realtime();
    while (run.world().clock().realtime() - realStart < 498.0) run.runtime().Step(longestFrame);
    EXPECT_FALSE(run.ui().MissionCompleteTag->activeInHierarchy());
    EXPECT_EQ(run.Cash(), 0);
    while (run.world().clock().realtime() - realStart < 502.0) run.runtime().Step(longestFrame);
    EXPECT_TRUE(run.ui().MissionCompleteTag->activeInHierarchy());
    EXPECT_EQ(run.Cash(), 533);
}

// One press of Home on the pause dialog leads to the main menu, with or without the pause
// placement's advertisement first.
TEST(ResultButtons, HomeFromThePauseDialogReachesTheMainMenu) {
    for (const bool adsOn : {true, false}) {
        SCOPED_TRACE(adsOn ? "the pause brings an advertisement" : "no advertisement");
        GameRun run;
        run.prefs().SetInt("FirstMissionOver", adsOn ? 1 : 0);
        run.StartMission({.mode = 0, .level = 1, .unlocked = 1});
        run.Seconds(1);
        run.Tap("PlayerCanvas/PauseButton");
        ASSERT_TRUE(run.Shown("PlayerCanvas/PauseDialog"));
        EXPECT_EQ(run.Shown("AdScreen/FullScreenAd"), adsOn);
        run.Tap("PlayerCanvas/PauseDialog/HomeButton");  // closes the advertisement first, as a player does
        ASSERT_TRUE(run.LoadedInto("MainMenu"));
        run.Seconds(3);
        EXPECT_EQ(run.world().activeScene()->name(), "MainMenu");
        EXPECT_TRUE(run.Shown("MenuCanvas/MainMenuPanel"));
        EXPECT_FALSE(run.Shown("AdScreen/FullScreenAd"));
    }
}

TEST(ResultButtons, ThePauseDialogsButtonsRestoreFullSpeed) {
    struct Case {
        const char* button;
        const char* scene;
    } cases[] = {{"ResumeButton", "GamePlay"}, {"RestartButton", "GamePlay"}, {"HomeButton", "MainMenu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GameRun run;
        run.StartMission({.mode = 0, .level = 3, .unlocked = 3});
        PauseScreen(run).PauseGame();
        const eng::Ref<eng::SceneObject> dialog(PauseScreen(run).object());
        GameRun::ButtonOf(dialog, c.button).Click();
        // Checked right after the click, before any load: a time scale left at 0.01 would carry
        // over and slow the next scene as well.
        EXPECT_FLOAT_EQ(run.world().clock().timeScale(), 1.0f);
        // Resume stays in the same scene, so there is no load to wait for.
        if (std::string(c.button) != "ResumeButton") {
            ASSERT_TRUE(run.LoadedInto(c.scene));
        }
        EXPECT_EQ(run.world().activeScene()->name(), c.scene);
        EXPECT_EQ(run.StoredLevel(), 3) << "pausing never moves the stored level";
    }
}

}  // namespace
