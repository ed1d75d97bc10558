// How often unasked-for advertisements may cover the game: never over another one, none before
// the player's first mission has ended, never within the minimum gap after the last one went
// away (the build's setting, moved by the remote settings), a timed cycle of 0 meaning "off", and
// settings cached from an earlier run steering the run as fresh ones do.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AdFormat;
using eng::ConfigOrigin;
using nlohmann::json;
using test::AdsWorld;

int Shown(const eng::ScriptedAdNetwork& network) {
    return network.Count("Show interstitial");
}

// Both networks loaded and ready, the mediation SDK started.
void Ready(AdsWorld& w) {
    w.MediationReady();
    w.fallback->SetReady(AdFormat::Interstitial, AdsWorld::kFallbackInterstitial, true);
}

struct PacingCase {
    const char* name;
    json answer;
    bool firstMissionOver;
    // What happens before the request that is watched; then MainMenuAds and FallbackOnlyAds ask.
    std::function<void(AdsWorld&)> before;
    int mediationShows, fallbackShows;  // counted over the whole case
};

class Pacing : public testing::TestWithParam<PacingCase> {};

TEST_P(Pacing, DecidesWhetherAnInterstitialMayCoverTheGame) {
    const PacingCase& c = GetParam();
    AdsWorld w(ConfigOrigin::Remote, c.answer);
    w.store->SetInt("FirstMissionOver", c.firstMissionOver ? 1 : 0);
    w.services.settings.adMinimumGapSeconds = 90;  // the shipped setting
    w.values->pacing.minimumGapSeconds = 90;
    Ready(w);
    c.before(w);
    w.wrapper->MainMenuAds();
    w.wrapper->FallbackOnlyAds();
    EXPECT_EQ(Shown(*w.mediation), c.mediationShows);
    EXPECT_EQ(Shown(*w.fallback), c.fallbackShows);
}

auto Nothing = [](AdsWorld&) {};
// One interstitial shown and closed at once, then `seconds` of real time.
auto OneShownThen = [](double seconds) {
    return [seconds](AdsWorld& w) {
        w.wrapper->MainMenuAds();
        w.Seconds(seconds);
    };
};
// A rewarded video the player watches for 10 s, closed `seconds` ago.
auto VideoClosed = [](double seconds) {
    return [seconds](AdsWorld& w) {
        w.mediation->showingFullScreen = true;
        w.Seconds(10);
        w.mediation->showingFullScreen = false;
        w.Seconds(seconds);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Table, Pacing,
    testing::Values(
        PacingCase{"NothingBeforeTheFirstMissionHasEnded", {{"mainMenuAds", 1}}, false, Nothing, 0, 0},
        PacingCase{"OneAfterItOfTheTwoAskedForAtOnce", {{"mainMenuAds", 1}}, true, Nothing, 1, 0},
        PacingCase{"NoneWithinTheGap", {{"mainMenuAds", 1}}, true, OneShownThen(60), 1, 0},
        PacingCase{"OneOnceTheGapHasPassed", {{"mainMenuAds", 1}}, true, OneShownThen(91), 2, 0},
        PacingCase{"TheRemoteSettingsShortenTheGap",
                   {{"mainMenuAds", 1}, {"adMinimumGapSeconds", 20}},
                   true,
                   OneShownThen(21),
                   2,
                   0},
        PacingCase{"TheGapRunsFromTheEndOfAVideoToo", {{"mainMenuAds", 1}}, true, VideoClosed(80), 0, 0},
        PacingCase{"NeverOverAnotherAdvertisement",
                   {{"mainMenuAds", 1}},
                   true,
                   [](AdsWorld& w) { w.mediation->showingFullScreen = true; },
                   0,
                   0}),
    [](const testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

TEST(Pacing, AMediationInterstitialThatFailsToDisplayOverAnotherBringsNoFallbackOnTop) {
    AdsWorld w(ConfigOrigin::Remote, {{"mainMenuAds", 1}});
    Ready(w);
    w.fallback->showingFullScreen = true;  // the fallback network's advertisement is up
    w.mediation->Push(eng::AdNotice::DisplayFailed, AdFormat::Interstitial, AdsWorld::kInterstitial,
                      "AD_ALREADY_SHOWING");
    w.Frames(2);
    EXPECT_EQ(Shown(*w.fallback), 0);
}

TEST(Pacing, ARewardedVideoThePlayerAsksForIsNotHeldBackByTheGap) {
    AdsWorld w(ConfigOrigin::Remote, {{"mainMenuAds", 1}});
    Ready(w);
    w.wrapper->MainMenuAds();
    w.wrapper->ShowRewardedVideo();
    EXPECT_EQ(w.mediation->Count("Show rewarded"), 1);
}

TEST(Pacing, ATimedCycleOfZeroMeansTimedAdvertisementsOffWithOneLine) {
    eng::LogCapture log;
    AdsWorld w(ConfigOrigin::Remote, {{"isRandomAds", true}, {"randomAdsTime", 0}, {"mainMenuAds", 1}});
    Ready(w);
    w.Seconds(3);
    EXPECT_FALSE(w.random->enabled());
    EXPECT_EQ(log.Count("\"randomAdsTime\" is 0; timed advertisements are off"), 1);
    EXPECT_EQ(Shown(*w.mediation), 0) << "no interstitial every frame";
    w.wrapper->MainMenuAds();
    EXPECT_EQ(Shown(*w.mediation), 1) << "the placements take over";
}

TEST(Pacing, SettingsCachedFromAnEarlierRunStartTheMediationSdk) {
    AdsWorld w(ConfigOrigin::Cached, {{"mainMenuAds", 2}, {"bannerAds", false}});
    Ready(w);
    EXPECT_EQ(w.mediation->Count("Initialize"), 1);
    EXPECT_EQ(w.values->param1, 2);
    EXPECT_FALSE(w.values->Banner);
    game::OnRewardedComplete::rewardType = game::RewardType::RandomCash;
    w.wrapper->ShowRewardedVideo();
    EXPECT_EQ(w.mediation->Count("Show rewarded"), 1) << "free cash works";
}

}  // namespace
