// The main menu's free-cash button as a player uses it: a rewarded video that pays random cash
// into the store once its countdown has run out, and the header that shows the new total.
#include <gtest/gtest.h>

#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

TEST(RewardedVideos, TheMenusFreeCashButtonPaysFiftyToNinetyNineWhenTheVideoEnds) {
    GameRun run;
    run.StartMenu({.cash = 120});
    run.Seconds(2);  // the mediation SDK starts and loads its first rewarded video
    run.Tap("MenuCanvas/MainMenuPanel/FreeCashButton");
    eng::Services& ads = run.runtime().services();
    run.Frames(1);
    ASSERT_TRUE(ads.mediation->ShowingFullScreen()) << "the video is on screen";
    run.Seconds(3);
    EXPECT_EQ(run.prefs().GetInt("Cash", 0), 120) << "nothing before the countdown ends";
    run.Seconds(2.5);
    const int paid = run.prefs().GetInt("Cash", 0) - 120;
    EXPECT_GE(paid, 50);
    EXPECT_LE(paid, 99);
    const eng::Text& cash = *run.world().Find("MenuCanvas/Header/CashPanel/Cash")->GetComponent<eng::Text>();
    EXPECT_EQ(cash.text, std::to_string(120 + paid)) << "the header shows the new total";
    run.DismissAds();
    EXPECT_FALSE(ads.mediation->ShowingFullScreen());
    EXPECT_EQ(run.prefs().GetInt("Cash", 0), 120 + paid) << "closing pays nothing more";
}

}  // namespace
