// The first start of the game: the privacy dialog, the first-run reset until it is accepted, and
// where accepting leads; and the loading overlay refusing a second load while one runs.
#include <gtest/gtest.h>

#include "engine/services/analytics.h"
#include "engine/services/services.h"
#include "game/session/loading_script.h"
#include "tests/e2e/game_run.h"
#include "tests/support/temp_dir.h"

namespace {

using test::GameRun;

constexpr const char* kDialog = "SplashCanvas/PrivacyDialogue";
constexpr const char* kAccept = "SplashCanvas/PrivacyDialogue/Card/AcceptButton";

// A start with nothing accepted yet: the splash, a few frames, the dialog up.
void FirstStart(GameRun& run) {
    // Loads the splash scene in place of whatever is loaded. A failed ASSERT leaves only this
    // helper, and the test that called it goes on.
    ASSERT_TRUE(run.runtime().scenes().Load("Splash", eng::Scenes::LoadMode::Single));
    run.Frames(3);
    ASSERT_TRUE(run.Shown(kDialog));
}

TEST(BootFlow, TheFirstStartResetsProgressAndAcceptingLeadsToTheMainMenu) {
    GameRun run;
    // Values other than 0, so that the zeros after the first start prove a reset.
    run.prefs().SetInt("Cash", 300);
    run.prefs().SetInt("UnlockLevels", 4);
    FirstStart(run);
    EXPECT_EQ(run.Cash(), 0);
    EXPECT_EQ(run.Unlocked(), 0);
    // The fallback of 0 differs from the expected 1, so the reset must really have stored the
    // volume.
    EXPECT_FLOAT_EQ(run.prefs().GetFloat("Music", 0.0f), 1.0f);
    EXPECT_FALSE(game::LoadingScript::I->async) << "nothing loads while the dialog waits";

    run.Tap(kAccept);
    EXPECT_EQ(run.prefs().GetInt("VeryFirstTimeEntery", 0), 1);
    ASSERT_TRUE(run.LoadedInto("MainMenu"));
}

TEST(BootFlow, AcceptingGoesStraightIntoTheFirstMissionOnlyWithTheDirectStartSwitchAtOne) {
    struct Case {
        const char* what;
        bool fetched;
        const char* directStart;  // the analytics service's remote value
        const char* scene;
    } cases[] = {
        {"switch at 1", true, "1", "GamePlay"},
        {"switch at 0", true, "0", "MainMenu"},
        {"switch not a number", true, "yes", "MainMenu"},
        {"not fetched yet", false, "1", "MainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own run, because accepting is stored and would keep the dialog from
        // showing again.
        GameRun run;
        // A level left over from before; the direct start must still begin mission 0.
        run.prefs().SetInt("SelectedLevel", 5);
        FirstStart(run);
        // The cast gives null for any other analytics implementation, and the ASSERT below stops
        // the test before it is used.
        auto* analytics =
            dynamic_cast<eng::RecordingAnalytics*>(run.world().GetService<eng::Services>()->analytics.get());
        ASSERT_NE(analytics, nullptr);
        // Set before the tap, because accepting is what acts on the switch. The last case has the
        // value "1" but marks it as not fetched, and must still lead to the menu.
        analytics->remoteReady = c.fetched;
        analytics->remoteValues = {{"direct_start", c.directStart}};

        run.Tap(kAccept);
        EXPECT_EQ(run.prefs().GetInt("VeryFirstTimeEntery", 0), 1);
        ASSERT_TRUE(run.LoadedInto(c.scene));
        // Converted to std::string because comparing two char pointers would compare addresses,
        // not text.
        if (std::string(c.scene) == "GamePlay") {
            // The scene being loaded is not enough; the controller's selection is read once the
            // player is active.
            ASSERT_TRUE(run.LoadUntil(GameRun::PlayerActive));
            EXPECT_EQ(run.controller().SelectedMode, 0);
            EXPECT_EQ(run.controller().SelectedLevel, 0);
        }
    }
}

TEST(BootFlow, LeavingOnThePrivacyDialogShowsItAgainAndResetsAgainNextStart) {
    // Declared before both runs, so the directory outlives them and the second start opens the
    // store the first one left.
    test::TempDir data;
    {
        // The block ends the first run, as leaving the game would, before the second opens the
        // same directory.
        GameRun first(data.path());
        FirstStart(first);
        first.prefs().SetInt("Cash", 250);  // whatever the store came to hold meanwhile
    }
    GameRun second(data.path());
    FirstStart(second);
    EXPECT_EQ(second.Cash(), 0);
    EXPECT_EQ(second.prefs().GetInt("VeryFirstTimeEntery", 0), 0);
}

TEST(BootFlow, ASecondLoadWhileOneRunsIsIgnoredWithOneLine) {
    GameRun run;
    run.StartMenu({});
    game::LoadingScript& overlay = *game::LoadingScript::I;
    overlay.LoadGamePlaySceneScene();
    // A copy of the running load's handle; finding the same one later shows that neither extra
    // call replaced it.
    const auto first = overlay.async;
    overlay.LoadGamePlaySceneScene();  // a double tap on Play
    overlay.LoadMainMenuScene();
    EXPECT_EQ(overlay.async, first);
    // One line for each refused call: the second gameplay load and the main menu load.
    EXPECT_EQ(run.log().Count("is still loading"), 2);
    // The refused calls must not disturb the first load, which still finishes and takes the
    // overlay down.
    ASSERT_TRUE(run.LoadedInto("GamePlay"));
    ASSERT_TRUE(run.LoadUntil(GameRun::PlayerActive));
    EXPECT_FALSE(overlay.LoadingCanvas->activeSelf());
}

}  // namespace
