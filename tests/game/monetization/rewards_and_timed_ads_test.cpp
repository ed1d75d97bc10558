// Rewards (random cash, double cash) and the timed interstitial cycle.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "game/mission/game_play_script.h"
#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AdFormat;
using test::AdsWorld;

// Checks what a finished rewarded ad pays and how the timed interstitial cycle counts down. The
// paying tests run one frame first, set the static reward type, call GiveReward and read the
// change in cash; the type is shared between tests, so each one sets it for itself. The timed
// tests go through TimedAds, which switches the cycle on by remote settings and recovers the
// countdown from the captured log. HeaderProbe counts redraw notices raised by payments.
struct HeaderProbe : eng::Component {
    int redraws = 0;
    void Redraw() { ++redraws; }
};

TEST(OnRewardedComplete, RandomCashIsFiftyToNinetyNineAndTheHeaderIsToldToRedraw) {
    AdsWorld w;
    w.Frames(1);
    auto& header = w.world.CreateObject("Header").AddComponent<HeaderProbe>();
    game::PlayerPrefManager::I->UpdateUI.Add(&header, &HeaderProbe::Redraw);
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    // The starting bounds lie outside the expected range, so the first payment replaces both.
    int lowest = 1000, highest = 0, total = 0;
    // If the fifty values are equally likely, 400 draws miss a given end with a chance of
    // (49/50)^400, about 0.03 percent, so both exact bounds can be asserted.
    for (int i = 0; i < 400; ++i) {
        const int before = w.Cash();
        w.reward->GiveReward();
        const int paid = w.Cash() - before;
        lowest = std::min(lowest, paid);
        highest = std::max(highest, paid);
        total += paid;
    }
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(highest, 99);
    // Equality with the sum of the payments also requires the balance to have started at zero.
    EXPECT_EQ(w.Cash(), total);
    EXPECT_EQ(header.redraws, 400);
}

TEST(OnRewardedComplete, RandomCashWithNoHeaderShownIsStillPaid) {
    AdsWorld w;
    w.Frames(1);
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    w.reward->GiveReward();
    EXPECT_GE(w.Cash(), 50);
}

TEST(OnRewardedComplete, DoubleCashWithNoMissionPaysNothingWithOneLine) {
    eng::LogCapture log;
    AdsWorld w;
    w.Frames(1);
    game::OnRewardedComplete::rewardType = game::RewardType::DoubleCash;
    w.reward->GiveReward();
    EXPECT_EQ(w.Cash(), 0);
    EXPECT_TRUE(log.Contains("DoubleReward"));
    EXPECT_EQ(log.Count("no mission is running"), 1);
}

TEST(OnRewardedComplete, ASecondHandlerRemovesItsOwnObject) {
    AdsWorld w;
    eng::SceneObject& copy = w.world.CreateObject("SecondHandler");
    copy.AddComponent<game::OnRewardedComplete>();
    // The handle turns false once the object is destroyed; the plain reference above must not be
    // used after the next frame.
    const eng::Ref<eng::SceneObject> handle(copy);
    w.Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(game::OnRewardedComplete::instance.get(), w.reward);
}

// The timed cycle, with every tick's "mm:ss" line in order.
struct TimedAds {
    // Declared before the world so that capturing begins before the world is built and ends after
    // it is destroyed. Swapping the two would lose the earliest lines.
    eng::LogCapture log;
    AdsWorld w;
    explicit TimedAds(int seconds)
        : w(eng::ConfigOrigin::Remote, {{"isRandomAds", true}, {"randomAdsTime", seconds}}) {
        // Getting the mediation ready takes time, so the cycle has already ticked twice when the
        // constructor returns.
        w.MediationReady();
    }
    int Requests() const { return w.mediation->Count("Show interstitial"); }
    std::vector<std::string> Ticks() const {
        std::vector<std::string> ticks;
        // A tick is recognised by its shape alone, five characters with a colon in the middle, as
        // in "00:40"; other log lines are skipped.
        for (const std::string& l : log.Lines())
            if (l.size() == 5 && l[2] == ':') ticks.push_back(l);
        return ticks;
    }
};

TEST(RandomAds, FortySecondsShowTheCountDownAtFourAndRequestAfterZeroThenStartAgain) {
    TimedAds t(40);
    ASSERT_TRUE(t.w.random->enabled());
    const std::vector<std::string> first = t.Ticks();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first, (std::vector<std::string>{"00:40", "00:39"})) << "two ticks in quick succession";
    // Timing starts with "00:39" already logged: 39 more ticks reach "00:00" and one more brings
    // the request, which makes forty seconds.
    const double start = t.w.world.clock().time();
    std::string countDownAt;
    // The limit of 2700 frames, 45 seconds at 60 a second, ends the loop if no request ever comes.
    for (int frame = 0; frame < 45 * 60 && t.Requests() == 0; ++frame) {
        t.w.Frames(1);
        // The empty check records the first activation and ignores the frames after it.
        if (countDownAt.empty() && t.w.countDown->activeSelf()) countDownAt = t.Ticks().back();
    }
    EXPECT_EQ(countDownAt, "00:04");
    ASSERT_EQ(t.Requests(), 1);
    EXPECT_NEAR(t.w.world.clock().time() - start, 40.0, 0.1) << "a cycle of forty seconds";
    const std::vector<std::string> ticks = t.Ticks();
    // The request and the first tick of the next cycle come in the same frame, so "00:00" is the
    // last but one.
    EXPECT_EQ(ticks[ticks.size() - 2], "00:00");
    EXPECT_EQ(ticks.back(), "00:40") << "the next cycle starts at once";
    EXPECT_TRUE(t.log.Contains("Level Failed"));
    EXPECT_TRUE(t.log.Contains("Time over MAte"));
    EXPECT_FALSE(t.w.countDown->activeSelf());
    t.w.Seconds(41);
    EXPECT_EQ(t.Requests(), 2);
}

TEST(RandomAds, AHundredAndTwentyFiveSecondsStartAtTwoMinutesFive) {
    TimedAds t(125);
    // The log stands at "02:04" when construction ends; five more seconds reach "01:59", and seven
    // leave a margin.
    t.w.Seconds(7);
    const std::vector<std::string> ticks = t.Ticks();
    EXPECT_EQ(ticks.front(), "02:05");
    const auto minute = std::find(ticks.begin(), ticks.end(), "02:00");
    ASSERT_NE(minute, ticks.end());
    ASSERT_NE(minute + 1, ticks.end());
    EXPECT_EQ(*(minute + 1), "01:59");
}

TEST(RandomAds, WhilePausedTheCycleRunsAtAHundredthOfItsSpeed) {
    TimedAds t(40);
    ASSERT_EQ(t.Ticks().back(), "00:39");
    t.w.world.clock().SetTimeScale(0.01f);
    // At full speed the same hundred seconds would pass through two whole cycles and make two
    // requests.
    t.w.Seconds(100);  // one second of game time
    EXPECT_EQ(t.Ticks().back(), "00:38");
    EXPECT_EQ(t.Requests(), 0);
}

TEST(RandomAds, PlacementsStayQuietButTheFallbackOnlyButtonsShowAtEveryPress) {
    TimedAds t(40);
    t.w.fallback->SetReady(AdFormat::Interstitial, AdsWorld::kFallbackInterstitial, true);
    for (int i = 0; i < 3; ++i) {
        t.w.wrapper->MainMenuAds();
        t.w.wrapper->FallbackOnlyAds();
        // Made ready again after each press, so a missing ad cannot be what limits the count;
        // three presses must give three shows.
        t.w.fallback->SetReady(AdFormat::Interstitial, AdsWorld::kFallbackInterstitial, true);  // reloaded
    }
    EXPECT_EQ(t.Requests(), 0);
    EXPECT_EQ(t.w.fallback->Count("Show interstitial fb-inter"), 3);
}

}  // namespace
