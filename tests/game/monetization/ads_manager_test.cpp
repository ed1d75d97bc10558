// The mediation manager: back-off on failed loads, show requests with nothing ready, the reward
// tied to the reward notice, and the fallback network standing in for a failed display.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AdFormat;
using eng::AdNotice;
using test::AdsWorld;

// The record the scripted network keeps for such a call. It includes the format and the unit, so
// loads of other formats are not counted.
constexpr const char* kLoadInterstitial = "Load interstitial inter-unit";

// Seconds of game time from the failure notice to the reload it schedules.
double SecondsToReload(AdsWorld& w) {
    // Counted before the failure is pushed, so only a load that comes after it ends the wait.
    const int loads = w.mediation->Count(kLoadInterstitial);
    w.mediation->Push(AdNotice::LoadFailed, AdFormat::Interstitial, AdsWorld::kInterstitial, "NO_FILL");
    w.Frames(1);  // delivered at the start of this frame
    const double failedAt = w.world.clock().time();
    // Waits up to 70 seconds at 60 frames each, which is above the longest expected delay of 64.
    // If no reload comes, the result is -1, which misses every expected value.
    for (int frame = 0; frame < 70 * 60; ++frame) {
        w.Frames(1);
        if (w.mediation->Count(kLoadInterstitial) > loads) return w.world.clock().time() - failedAt;
    }
    return -1;
}

TEST(AdsManager, FailedLoadsBackOffTwoFourEightUpToSixtyFourAndASuccessStartsAgain) {
    AdsWorld w;
    w.Frames(3);
    ASSERT_EQ(w.mediation->Count(kLoadInterstitial), 1) << "set-up loads one interstitial";
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64};
    // Each failure doubles the wait, from 2 seconds for the first to 64 for the sixth, and the
    // seventh and eighth stay at 64. The calls build on one another, because every reload is
    // failed again by the next call. Two frames of tolerance cover the frame steps between notice,
    // timer and load.
    for (double seconds : expected)
        EXPECT_NEAR(SecondsToReload(w), seconds, 2.0 / 60) << "wanted " << seconds;
    // Only the delay is capped. The counter keeps rising past the sixth failure and goes back to 0
    // when a load succeeds.
    EXPECT_EQ(w.manager->interstitialRetryAttempt, 8) << "no upper limit on the retries";

    w.mediation->Push(AdNotice::Loaded, AdFormat::Interstitial, AdsWorld::kInterstitial);
    w.Frames(1);
    EXPECT_EQ(w.manager->interstitialRetryAttempt, 0);
    EXPECT_NEAR(SecondsToReload(w), 2, 2.0 / 60);
}

TEST(AdsManager, TheBackOffRunsOnTheGameClockAndStretchesWhilePaused) {
    AdsWorld w;
    w.Frames(3);
    // At this scale the first back-off of 2 game seconds lasts about 200 real ones. After 100 real
    // seconds only 1 has passed and nothing may load; after 220 in total it is 2.2 and the reload
    // must have happened.
    w.world.clock().SetTimeScale(0.01f);
    const int loads = w.mediation->Count(kLoadInterstitial);
    w.mediation->Push(AdNotice::LoadFailed, AdFormat::Interstitial, AdsWorld::kInterstitial, "NO_FILL");
    w.Seconds(100);  // one second of game time
    EXPECT_EQ(w.mediation->Count(kLoadInterstitial), loads);
    w.Seconds(120);
    EXPECT_EQ(w.mediation->Count(kLoadInterstitial), loads + 1);
}

TEST(AdsManager, ShowRequestsWithNothingReady) {
    AdsWorld w;
    w.Frames(3);
    const int loads = w.mediation->Count("Load");
    w.manager->ShowInterstitial();
    EXPECT_EQ(w.mediation->Count("Show"), 0);
    // One load from set-up and one from the show request, which found nothing ready.
    EXPECT_EQ(w.mediation->Count(kLoadInterstitial), 2) << "an interstitial load is started";
    w.manager->ShowRewardedAd();
    EXPECT_EQ(w.mediation->Count("Show"), 0);
    // The one extra load is the interstitial's from above, so the rewarded request neither showed
    // nor loaded anything.
    EXPECT_EQ(w.mediation->Count("Load"), loads + 1) << "nothing at all for a rewarded video";
}

TEST(AdsManager, OnlyTheRewardNoticePaysNotTheDismissal) {
    AdsWorld w;
    w.MediationReady();
    // The reward type is a static that the handler reads when the reward notice arrives, so it has
    // to be chosen before the video is shown.
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    w.values->ShowRewardedVideo();
    EXPECT_EQ(w.mediation->Count("Show rewarded rewarded-unit"), 1);
    w.mediation->Push(AdNotice::Displayed, AdFormat::Rewarded, AdsWorld::kRewarded);
    // Hidden without a Rewarded notice before it is a video closed early. It pays nothing but
    // still starts the load of the next video.
    w.mediation->Push(AdNotice::Hidden, AdFormat::Rewarded, AdsWorld::kRewarded);
    w.Frames(2);
    EXPECT_EQ(w.Cash(), 0) << "closed early: nothing";
    EXPECT_EQ(w.mediation->Count("Load rewarded"), 2) << "the next one loads";

    // The notice pays by itself, even though this video was already dismissed. The amount is
    // random, so the test checks its range of 50 to 99.
    w.mediation->Push(AdNotice::Rewarded, AdFormat::Rewarded, AdsWorld::kRewarded);
    w.Frames(2);
    EXPECT_GE(w.Cash(), 50);
    EXPECT_LE(w.Cash(), 99);
}

TEST(AdsManager, AnInterstitialThatFailsToDisplayIsReplacedByTheFallbackNetworks) {
    eng::LogCapture log;
    AdsWorld w;
    w.MediationReady();
    w.fallback->SetReady(AdFormat::Interstitial, AdsWorld::kFallbackInterstitial, true);
    w.manager->ShowInterstitial();
    w.mediation->Push(AdNotice::DisplayFailed, AdFormat::Interstitial, AdsWorld::kInterstitial,
                      "DISPLAY_ERROR");
    // Read after the show request but before the frames that deliver the failure, so any reload
    // the failure caused would be visible as a difference.
    const int mediationLoads = w.mediation->Count(kLoadInterstitial);
    w.Frames(2);
    EXPECT_TRUE(log.Contains("Interstitial failed to display with error code: DISPLAY_ERROR"));
    EXPECT_EQ(w.fallback->Count("Show interstitial fb-inter"), 1);
    EXPECT_EQ(w.mediation->Count(kLoadInterstitial), mediationLoads) << "no mediation reload at that moment";
}

TEST(AdsManager, TheKeyAndUnitsComeFromTheBuildSettingsAndNeverReachTheLog) {
    // Declared before the world so that lines written while it is built and started are captured
    // too.
    eng::LogCapture log;
    AdsWorld w;
    w.MediationReady();
    w.manager->ShowInterstitial();
    w.mediation->Push(AdNotice::LoadFailed, AdFormat::Interstitial, AdsWorld::kInterstitial, "NO_FILL");
    w.Frames(2);
    // The key has to arrive at the network unchanged, while the loop below requires that no log
    // line contains it or the interstitial unit.
    EXPECT_EQ(w.mediation->key, std::string(86, 'k'));
    for (const std::string& line : log.Lines()) {
        EXPECT_EQ(line.find(std::string(86, 'k')), std::string::npos) << line;
        EXPECT_EQ(line.find(AdsWorld::kInterstitial), std::string::npos) << line;
    }
}

}  // namespace

namespace {

TEST(AdsManager, ASecondManagerFromASplashLoadedAgainLeavesTheFirstOneSetUpOnce) {
    eng::LogCapture log;
    test::AdsWorld w;
    w.Frames(3);
    eng::SceneObject& again = w.world.CreateObject("AdsManager");
    // This object is active from the start, unlike the fixture's manager object, and it is added
    // while the first manager is already running.
    auto& second = again.AddComponent<game::AdsManager>();
    w.Frames(3);
    EXPECT_EQ(game::AdsManager::Instance.get(), w.manager) << "the first stays registered";
    EXPECT_EQ(log.Count("Mediation SDK Initialized"), 2) << "once for each manager";
    w.mediation->Push(eng::AdNotice::Loaded, eng::AdFormat::Interstitial, test::AdsWorld::kInterstitial);
    w.Frames(1);
    // One notice reaches both managers. Had the second initialisation subscribed either of them
    // again, that manager would log the same load twice and the count would exceed 2.
    EXPECT_EQ(log.Count("Interstitial loaded"), 2) << "one line per manager, not per initialisation";
    (void)second;
}

}  // namespace
