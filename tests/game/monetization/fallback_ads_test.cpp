// The fallback network: loads once at start, a fresh interstitial at every show request, the
// banner loaded hidden, its rewarded video and its advertisement events.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AdFormat;
using eng::AdNotice;
using test::AdsWorld;

TEST(FallbackAds, StartsByLoadingTheBannerHiddenThenTheRewardedThenTheInterstitial) {
    AdsWorld w;
    w.Frames(1);
    // The whole call list is compared, so an extra call or another order fails. The banner is
    // hidden directly after it is created, before the other formats are requested.
    const std::vector<std::string> expected{"Initialize", "CreateBanner banner fb-banner",
                                            "HideBanner banner fb-banner", "Load rewarded fb-rewarded",
                                            "Load interstitial fb-inter"};
    EXPECT_EQ(w.fallback->calls, expected);
}

TEST(FallbackAds, AShowRequestBeforeTheLoadFinishedShowsNothingAndStartsAFreshLoad) {
    AdsWorld w;
    w.Frames(1);
    // Drops the start-up calls, so the list below holds only what the request itself causes.
    w.fallback->calls.clear();
    w.wrapper->FallbackOnlyAds();
    EXPECT_EQ(w.fallback->Count("Show"), 0);
    // The unfinished interstitial is released before the new load begins, so each request replaces
    // the old one and does not wait for it.
    EXPECT_EQ(w.fallback->calls,
              (std::vector<std::string>{"Release interstitial fb-inter", "Load interstitial fb-inter"}));

    w.fallback->SetReady(AdFormat::Interstitial, AdsWorld::kFallbackInterstitial, true);
    w.wrapper->FallbackOnlyAds();
    EXPECT_EQ(w.fallback->Count("Show interstitial fb-inter"), 1);
    // The request above showed the ready interstitial and started a new load. Nothing marks that
    // one as ready, so this request shows nothing and the count stays at 1.
    w.wrapper->FallbackOnlyAds();
    EXPECT_EQ(w.fallback->Count("Show interstitial fb-inter"), 1) << "the next one is still loading";
}

TEST(FallbackAds, ItsRewardedVideoPaysThroughTheSameHandlerAndClosingLogsTwice) {
    eng::LogCapture log;
    AdsWorld w;
    w.Frames(1);
    // The payout depends on this static and not on the network, which is why the fallback's video
    // pays the same 50 or more as the mediation's.
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    w.fallback->SetReady(AdFormat::Rewarded, AdsWorld::kFallbackRewarded, true);
    w.fallbackAds->ShowRewardBasedVideo();
    EXPECT_EQ(w.fallback->Count("Show rewarded fb-rewarded"), 1);
    w.fallback->Push(AdNotice::Rewarded, AdFormat::Rewarded, AdsWorld::kFallbackRewarded);
    // Both notices are queued before a single frame delivers them, reward first and then the
    // dismissal.
    w.fallback->Push(AdNotice::Hidden, AdFormat::Rewarded, AdsWorld::kFallbackRewarded);
    w.Frames(1);
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoRewarded event received for 1 coins"));
    EXPECT_GE(w.Cash(), 50);
    // The one Hidden notice produces both this line and the next, although nobody has left the
    // application.
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoClosed event received"));
    EXPECT_TRUE(log.Contains("HandleRewardBasedVideoLeftApplication event received"));
    ASSERT_FALSE(w.analytics->events.empty());
    // The reward event is the last one recorded, so the dismissal that follows it adds no event of
    // its own.
    EXPECT_EQ(
        w.analytics->events.back(),
        eng::AnalyticsEvent::Ad(eng::AdAction::RewardReceived, eng::AdType::RewardedVideo, "fallback", ""));
}

TEST(FallbackAds, InterstitialNoticesBecomeAdvertisementEventsWithoutTheUnit) {
    AdsWorld w;
    w.Frames(1);
    // The start-up events are removed so that the two notices pushed below account for the exact
    // count.
    w.analytics->events.clear();
    w.fallback->Push(AdNotice::LoadFailed, AdFormat::Interstitial, AdsWorld::kFallbackInterstitial,
                     "NO_FILL");
    w.fallback->Push(AdNotice::Displayed, AdFormat::Interstitial, AdsWorld::kFallbackInterstitial);
    w.Frames(1);
    ASSERT_EQ(w.analytics->events.size(), 2u);
    // A failed load is reported with the same action as a failed display; only the placement text
    // tells which of the two it was.
    EXPECT_EQ(w.analytics->events[0].action, eng::AdAction::FailedShow);
    EXPECT_EQ(w.analytics->events[1].action, eng::AdAction::Show);
    for (const auto& e : w.analytics->events) {
        EXPECT_EQ(e.network, "fallback");
        EXPECT_EQ(e.adType, eng::AdType::Interstitial);
        // The placement is free text built by the handler, so it is searched to make sure the unit
        // was not written into it.
        EXPECT_EQ(e.placement.find(AdsWorld::kFallbackInterstitial), std::string::npos) << e.placement;
    }
    // The network's error code is kept in brackets after the description, so the cause can still
    // be read from the event.
    EXPECT_EQ(w.analytics->events[0].placement, "interstitial load failed (NO_FILL)");
}

}  // namespace
