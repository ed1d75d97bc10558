// Mode and mission selection, tapped as a player taps them: mode 0 opens the paged mission grid,
// other modes start at once; the grid opens on the page of the current mission, locks the missions
// after it and starts the one tapped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_pulse.h"
#include "game/frontend/mission_button_script.h"
#include "game/frontend/mission_selection_script.h"
#include "game/frontend/mode_selection_script.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/loading_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

// Drives the menu through taps on scene paths and reads the outcome back from the live scripts,
// the stored preferences and the loading overlay. A test starts the menu with chosen stored
// values, opens the mode panel through OpenModes, then taps a mode and, where needed, a mission.
// What the grid shows is collected by ShownMissions from the active buttons and compared with
// lists built by Range. LoadStarted tells whether a tap has set a scene load going.
constexpr const char* kModes = "MenuCanvas/ModeSelectionPanel";
constexpr const char* kMissions = "MenuCanvas/MissionSelectionPanel";
constexpr const char* kGrid = "MenuCanvas/MissionSelectionPanel/Grid";

// Must return void, because a failed ASSERT returns from the function it stands in. The calling
// test then carries on with its next line.
void OpenModes(GameRun& run) {
    run.Tap("MenuCanvas/MainMenuPanel/PlayButton");
    ASSERT_TRUE(run.Shown(kModes));
}

// Asks for the load handle and the visible canvas together: the handle stays set after a load is
// done, while the canvas is hidden by then.
bool LoadStarted() {
    const game::LoadingScript& overlay = *game::LoadingScript::I;
    return overlay.async != nullptr && overlay.LoadingCanvas->activeSelf();
}

TEST(ModeSelection, ModeZeroOpensTheMissionsAndEveryOtherModeLoadsAtOnce) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        GameRun run;
        // Mode 2 is stored beforehand, so a tap on mode 0 or 1 has to overwrite a different value.
        run.StartMenu({.mode = 2});
        OpenModes(run);
        run.Tap(std::string(kModes) + "/ModeButton_" + std::to_string(mode));
        // The default of -1 is no mode, so a key that was never written cannot pass as mode 0.
        EXPECT_EQ(run.prefs().GetInt("SelectedMode", -1), mode);
        if (mode == 0) {
            EXPECT_TRUE(run.Shown(kMissions));
            const auto& images =
                run.world().FindObjectOfType<game::ModeSelectionScript>(true)->ModeButtonImages;
            for (int i = 0; i < static_cast<int>(images.size()); ++i) {
                EXPECT_EQ(images[i]->sprite, i == mode ? "rounded_rect" : "rounded_frame") << "button " << i;
                EXPECT_EQ(images[i]->object().GetComponent<eng::UiPulse>()->enabled(), i == mode)
                    << "button " << i;
            }
            // Thirty frames give a load started by mistake time to show itself before the scene is
            // checked.
            run.Frames(30);
            EXPECT_FALSE(LoadStarted());
            EXPECT_EQ(run.world().activeScene()->name(), "MainMenu");
        } else {
            EXPECT_TRUE(game::LoadingScript::I->async) << "the tap itself starts the load";
            ASSERT_TRUE(run.LoadedInto("GamePlay"));
            // Being in the scene is not enough: the controller is read after the player has become
            // active.
            ASSERT_TRUE(run.LoadUntil(GameRun::PlayerActive));
            EXPECT_EQ(run.controller().SelectedMode, mode);
        }
    }
}

game::MissionSelectionScript& Missions(GameRun& run) {
    return *run.world().FindObjectOfType<game::MissionSelectionScript>(true);
}

// The mission numbers shown, in grid order.
std::vector<int> ShownMissions(GameRun& run) {
    std::vector<int> numbers;
    // Buttons of the other pages stay in the list but are inactive, so the active flag decides
    // what counts as shown. IDs start at zero: ID 6 is listed as mission 7.
    for (const auto& button : Missions(run).MissionButtons)
        if (button && button->object().activeSelf()) numbers.push_back(button->ID + 1);
    return numbers;
}
// Both ends are included, so Range(7, 8) holds two numbers; a first above last gives an empty
// list.
std::vector<int> Range(int first, int last) {
    std::vector<int> v;
    for (int i = first; i <= last; ++i) v.push_back(i);
    return v;
}
// Looks at the first dot alone. The cases below have two pages each, so an unlit first dot there
// means the second page is open.
bool FirstDotLit(GameRun& run) {
    return Missions(run).DotsImages[0]->sprite == "circle";
}

TEST(MissionSelection, TheGridPagesThroughTheMissionsAndOpensOnTheCurrentOne) {
    struct Case {
        const char* what;
        // unlocked is a zero-based index, so 6 makes mission 7 the current one. displayAmount is
        // one less than the page size: 5 gives pages of six.
        int unlocked, displayAmount, total;
        // With index 6 and six to a page, 6 / 6 = 1 is the second page, which ends at mission 8
        // because the total is 8.
        std::vector<int> opened;
        std::vector<int> afterNext;  // then next again changes nothing, and previous goes back
        std::vector<int> afterPrevious;
    } cases[] = {
        {"new player, pages of 6, 8 missions", 0, 5, 8, Range(1, 6), Range(7, 8), Range(1, 6)},
        {"mission 7 current, pages of 6", 6, 5, 8, Range(7, 8), Range(7, 8), Range(1, 6)},
        {"pages of 5, 7 missions", 6, 4, 7, Range(6, 7), Range(6, 7), Range(1, 5)},
        {"pages of 5, 10 missions", 0, 4, 10, Range(1, 5), Range(6, 10), Range(1, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun run;
        run.StartMenu({.unlocked = c.unlocked});
        // Page size and total are set before the panel opens, since the page it opens on is
        // checked straight after the tap.
        Missions(run).MissionDisplayAmount = c.displayAmount;
        Missions(run).TotalMissions = c.total;
        OpenModes(run);
        run.Tap(std::string(kModes) + "/ModeButton_0");

        EXPECT_EQ(ShownMissions(run), c.opened);
        EXPECT_EQ(FirstDotLit(run), c.opened.front() == 1) << "the dots show the page that is open";
        // Walks the buttons of both pages, since faces and locks must be right on the hidden page
        // too.
        for (const auto& button : Missions(run).MissionButtons) {
            const int i = button->ID;
            // With unlocked at 6, indexes 0 to 5 get the frame, 6 the filled face, and 7 the
            // stripes together with the lock image.
            const char* face = i < c.unlocked    ? "rounded_frame"
                               : i == c.unlocked ? "rounded_rect"
                                                 : "rounded_stripes";
            EXPECT_EQ(button->MissionButton->sprite, face) << "mission " << i + 1;
            EXPECT_EQ(button->LockImage->activeSelf(), i > c.unlocked) << "mission " << i + 1;
        }
        run.Tap(std::string(kMissions) + "/NextButton");
        EXPECT_EQ(ShownMissions(run), c.afterNext);
        run.Tap(std::string(kMissions) + "/NextButton");
        EXPECT_EQ(ShownMissions(run), c.afterNext) << "no page after the last";
        EXPECT_FALSE(FirstDotLit(run));
        run.Tap(std::string(kMissions) + "/PreviousButton");
        EXPECT_EQ(ShownMissions(run), c.afterPrevious);
        run.Tap(std::string(kMissions) + "/PreviousButton");
        // One step back from the second page already reaches the first, so this second tap must
        // change nothing.
        EXPECT_EQ(ShownMissions(run), Range(1, c.displayAmount + 1)) << "no page before the first";
        EXPECT_TRUE(FirstDotLit(run));
    }
}

TEST(MissionSelection, ALockedMissionStartsNothingAndAPlayableOneStartsItself) {
    GameRun run;
    // The stored level and the unlocked index differ on purpose, so the checks below can tell
    // which of the two a value came from.
    run.StartMenu({.level = 1, .unlocked = 2});
    OpenModes(run);
    run.Tap(std::string(kModes) + "/ModeButton_0");
    // Grid button names count from one, unlike the mode buttons: this is index 4, beyond the
    // unlocked index 2, and so locked.
    run.Tap(std::string(kGrid) + "/MissionButton_5");
    run.Frames(5);
    EXPECT_FALSE(LoadStarted());
    EXPECT_EQ(run.StoredLevel(), 1);
    // The lit face follows the unlocked index 2, not the stored level 1.
    EXPECT_EQ(Missions(run).MissionButtons[2]->MissionButton->sprite, "rounded_rect")
        << "the current one stays lit";

    run.Tap(std::string(kGrid) + "/MissionButton_1");
    EXPECT_EQ(run.StoredLevel(), 0) << "stored in the same tap that starts the load";
    ASSERT_TRUE(run.LoadedInto("GamePlay"));
    ASSERT_TRUE(run.LoadUntil(GameRun::PlayerActive));
    EXPECT_EQ(run.controller().SelectedLevel, 0);
}

TEST(MissionSelection, AChangeNotificationRebuildsTheGridRatherThanAddingASecondOne) {
    GameRun run;
    run.StartMenu({.unlocked = 6});
    OpenModes(run);
    run.Tap(std::string(kModes) + "/ModeButton_0");
    game::PlayerPrefManager::I->UpdateAllUI();
    run.Frames(1);
    EXPECT_EQ(Missions(run).MissionButtons.size(), 8u);
    // The script's list and the grid's children are counted separately: old buttons left behind in
    // the scene would show up in the child count even if the list had been replaced.
    EXPECT_EQ(run.world().Find(kGrid)->transform().childCount(), 8);
    EXPECT_EQ(ShownMissions(run), Range(7, 8));

    run.Tap("MenuCanvas/Header/BackButton");
    run.Frames(1);
    EXPECT_TRUE(Missions(run).MissionButtons.empty());
    EXPECT_EQ(run.world().Find("MenuCanvas")->transform().Find("MissionSelectionPanel/Grid")->childCount(), 0)
        << "the buttons go with the screen";
}

}  // namespace
