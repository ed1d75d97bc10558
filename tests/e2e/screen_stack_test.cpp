// The menu's panels walked with the header's back button, as a player walks them: back closes the
// top panel and reopens the one below; on the last panel it asks whether to leave the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/screen_manager_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

constexpr const char* kBack = "MenuCanvas/Header/BackButton";
constexpr const char* kMain = "MenuCanvas/MainMenuPanel";
constexpr const char* kModes = "MenuCanvas/ModeSelectionPanel";
constexpr const char* kMissions = "MenuCanvas/MissionSelectionPanel";
constexpr const char* kSettings = "MenuCanvas/SettingsPanel";
constexpr const char* kExit = "DialogCanvas/ExitDialog";

game::ScreenManagerScript& Manager(GameRun& run) {
    // The lookup's result is dereferenced at once, so the menu has to be started before this or
    // the three helpers below are called.
    return *run.world().FindObjectOfType<game::ScreenManagerScript>();
}

std::vector<std::string> Stack(GameRun& run) {
    std::vector<std::string> names;
    // Names run from the bottom panel to the top one. An empty entry becomes "(gone)" rather than
    // being dereferenced, so it shows up as a readable mismatch.
    for (const auto& panel : Manager(run).ScreenStack) names.push_back(panel ? panel->name : "(gone)");
    return names;
}
std::string BackPicture(GameRun& run) {
    return Manager(run).BackButtonImage->sprite;
}
std::string Title(GameRun& run) {
    return Manager(run).ScreenNameText->text;
}

TEST(ScreenStack, OnTheMainMenuBackAsksToLeaveAndLeavesTheMenuShown) {
    GameRun run;
    run.StartMenu({});
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"});
    EXPECT_EQ(BackPicture(run), "cross") << "the exit picture";
    EXPECT_EQ(Title(run), "MAIN MENU");

    // The dialog lies over the menu and is no panel of the stack: the stack keeps its one entry
    // and the main menu stays visible.
    run.Tap(kBack);
    EXPECT_TRUE(run.Shown(kExit));
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"});

    // No must close the dialog without a quit request, and must leave back able to open it again,
    // since the next tap needs its YesButton.
    run.Tap(std::string(kExit) + "/Card/NoButton");
    EXPECT_FALSE(run.Shown(kExit));
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_FALSE(run.runtime().application().quitRequested());

    run.Tap(kBack);
    run.Tap(std::string(kExit) + "/Card/YesButton");
    EXPECT_TRUE(run.runtime().application().quitRequested());
}

TEST(ScreenStack, BackWalksFromTheMissionsToTheModesAndThenToTheMainMenu) {
    GameRun run;
    run.StartMenu({});
    run.Tap(std::string(kMain) + "/PlayButton");
    run.Tap(std::string(kModes) + "/ModeButton_0");
    ASSERT_TRUE(run.Shown(kMissions));
    EXPECT_FALSE(run.Shown(kModes));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Stack(run),
              (std::vector<std::string>{"MainMenuPanel", "ModeSelectionPanel", "MissionSelectionPanel"}));
    EXPECT_EQ(Title(run), "SELECT MISSION");
    EXPECT_EQ(BackPicture(run), "chevron_left");

    run.Tap(kBack);
    EXPECT_FALSE(run.Shown(kMissions));
    EXPECT_TRUE(run.Shown(kModes));
    EXPECT_EQ(Title(run), "SELECT MODE");
    EXPECT_EQ(BackPicture(run), "chevron_left");

    run.Tap(kBack);
    EXPECT_FALSE(run.Shown(kModes));
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_EQ(Title(run), "MAIN MENU");
    EXPECT_EQ(BackPicture(run), "cross");
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"});
    // Two taps took the stack from three panels to one; only a further tap on that last panel
    // would ask to leave.
    EXPECT_FALSE(run.Shown(kExit));
}

TEST(ScreenStack, SavingTheSettingsGoesBackToTheMainMenuAlreadyThere) {
    GameRun run;
    run.StartMenu({});
    const std::string mainTitle = Title(run);
    run.Tap(std::string(kMain) + "/SettingsButton");
    run.Tap(std::string(kSettings) + "/Card/SaveButtons/SaveButton");
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_FALSE(run.Shown(kSettings));
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"}) << "no second main menu on top";
    EXPECT_EQ(BackPicture(run), "cross") << "the header offers to leave, not to go back";
    EXPECT_EQ(Title(run), mainTitle);

    run.Tap(kBack);
    EXPECT_TRUE(run.Shown(kExit)) << "one back press on the one main menu asks whether to leave";
}

TEST(ScreenStack, APanelShownAgainKeepsItsPlaceSoBackClosesThePanelAboveIt) {
    GameRun run;
    run.StartMenu({});
    eng::SceneObject& main = *run.world().Find(kMain);
    run.Tap(std::string(kMain) + "/SettingsButton");
    // A control that opens the main menu directly, below the settings on the stack.
    run.world().Find(kSettings)->SetActive(false);
    main.SetActive(true);
    EXPECT_EQ(Stack(run), (std::vector<std::string>{"MainMenuPanel", "SettingsPanel"}));

    run.Tap(kBack);
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_FALSE(run.Shown(kSettings));
    EXPECT_FALSE(run.Shown(kExit)) << "that back only closed settings again";
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"});
}

TEST(ScreenStack, WithoutAnExitDialogBackOnTheLastPanelChangesNothing) {
    GameRun run;
    run.StartMenu({});
    // With the reference cleared there is nothing to open, and back must still not pop the last
    // panel.
    Manager(run).ExitScreen = {};
    run.Tap(kBack);
    EXPECT_TRUE(run.Shown(kMain));
    EXPECT_FALSE(run.Shown(kExit));
    EXPECT_EQ(Stack(run), std::vector<std::string>{"MainMenuPanel"});
    EXPECT_EQ(Title(run), "MAIN MENU");
}

}  // namespace
