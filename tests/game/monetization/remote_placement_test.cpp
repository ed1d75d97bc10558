// Remote placement settings: the fetch's three origins, the key table, the placement cadence and
// the banner gate, "direct_start", and a fetch that answers after the splash has gone.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AdFormat;
using eng::ConfigOrigin;
using nlohmann::json;
using test::AdsWorld;

// Runs the ad placements, the banner gate and the settings fetch in an AdsWorld built from a
// chosen origin and JSON answer. The world has to advance, by MediationReady, Frames or Seconds,
// before fetched values take effect, so each test picks how far to run it before calling a
// placement. Results are read back from the fields of the values object and from counts of the
// calls recorded by the mediation and fallback fakes. The DirectStart cases take another path:
// they fill the analytics object by hand and call the linker directly. Tables supply the settings
// and the expected outcome.
int InterstitialShows(const AdsWorld& w) {
    return w.mediation->Count("Show interstitial");
}

struct CadenceCase {
    const char* name;
    bool fetched;  // the settings have arrived before the calls
    json answer;
    std::function<void(game::AdsWrapperScript&, game::RemoteValues&)> call;
    int calls;
    std::vector<int> showsAfter;  // the calls (1-based) after which an interstitial was shown
};

class PlacementCadence : public testing::TestWithParam<CadenceCase> {};

// Comparing the count before and after each call ties a show to its call number. With a frequency
// of 3 over 7 calls the list is {3, 6}, and call 7 already belongs to the next round.
TEST_P(PlacementCadence, ShowsAnInterstitialEveryNthCall) {
    const CadenceCase& c = GetParam();
    AdsWorld w(ConfigOrigin::Remote, c.answer);
    // Without this step the world has not advanced at all, so the calls run on the values from
    // before the fetch.
    if (c.fetched) w.MediationReady();
    std::vector<int> shows;
    for (int i = 1; i <= c.calls; ++i) {
        const int before = InterstitialShows(w);
        c.call(*w.wrapper, *w.values);
        if (InterstitialShows(w) > before) shows.push_back(i);
    }
    EXPECT_EQ(shows, c.showsAfter);
    // The counter starts at 1, and four calls with the placement off must leave it there;
    // otherwise the first show after the fetch would come too early.
    if (!c.fetched) {
        EXPECT_EQ(w.values->mainMenu, 1) << "the counter does not move while the placement is off";
    }
}

auto MainMenu = [](game::AdsWrapperScript& ads, game::RemoteValues&) { ads.MainMenuAds(); };
auto MissionOver = [](game::AdsWrapperScript& ads, game::RemoteValues&) { ads.MissionOverAds(); };
// One call goes through eight entry points, three on the wrapper and five on the values object, so
// a show from any of them marks that call as failed.
auto Every = [](game::AdsWrapperScript& ads, game::RemoteValues& r) {
    ads.MainMenuAds();
    ads.PauseMenuAds();
    ads.MissionOverAds();
    r.pauseHomeAds();
    r.pauseRestartAds();
    r.gameOverScreenAds();
    r.gameOverNextAds();
    r.gameOverRestartAds();
};

// In the two paired-key cases the 2 sits on the key that really drives the call and the 0 on a
// neighbouring key. Reading the wrong key would give an empty list instead of {2, 4}.
INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementCadence,
    testing::Values(CadenceCase{"BeforeTheFetchEverythingIsOff", false, json::object(), MainMenu, 4, {}},
                    CadenceCase{"MainMenuEveryThirdCall", true, {{"mainMenuAds", 3}}, MainMenu, 7, {3, 6}},
                    CadenceCase{"TimedAdsSilenceEveryPlacement", true, {{"isRandomAds", true}}, Every, 3, {}},
                    // The operators' table pairs "gameOverNextAds" with the result dialogs.
                    CadenceCase{"ResultDialogsFollowGameOverNextAds",
                                true,
                                {{"gameOverNextAds", 2}, {"gameOverHomeAds", 0}},
                                MissionOver,
                                5,
                                {2, 4}},
                    CadenceCase{"PauseRestartKeyDrivesPauseHome",
                                true,
                                {{"pauseRestartAds", 2}, {"pauseHomeAds", 0}},
                                [](game::AdsWrapperScript&, game::RemoteValues& r) { r.pauseHomeAds(); },
                                4,
                                {2, 4}},
                    CadenceCase{
                        "ANegativeFrequencyNeverShows", true, {{"mainMenuAds", -2}}, MainMenu, 4, {}}),
    [](const testing::TestParamInfo<CadenceCase>& info) { return std::string(info.param.name); });

// Traced with a frequency of 2: the first call moves the counter to 2, the second is due and
// resets it to 1 without a show, the third moves it to 2 again and the fourth shows.
TEST(PlacementCadence, TheCounterMovesOnWhenNothingIsReady) {
    AdsWorld w(ConfigOrigin::Remote, {{"mainMenuAds", 2}});
    w.Frames(3);  // fetched, nothing loaded
    w.wrapper->MainMenuAds();
    w.wrapper->MainMenuAds();  // due, nothing to show: a load is asked for instead
    EXPECT_EQ(InterstitialShows(w), 0);
    // Made ready only after the due call has passed. Had the counter stayed at 2, the third call
    // would now show an ad.
    w.mediation->SetReady(AdFormat::Interstitial, AdsWorld::kInterstitial, true);
    w.wrapper->MainMenuAds();
    EXPECT_EQ(InterstitialShows(w), 0) << "the count started again at 1";
    w.wrapper->MainMenuAds();
    EXPECT_EQ(InterstitialShows(w), 1);
}

TEST(BannerGate, TheBannerFlagBlocksShowingButNeverHiding) {
    for (bool allowed : {true, false}) {
        SCOPED_TRACE(allowed ? "bannerAds true" : "bannerAds false");
        AdsWorld w(ConfigOrigin::Remote, {{"bannerAds", allowed}});
        w.Frames(2);
        // Hides recorded during start-up are taken as the baseline, so the last check measures the
        // single hide requested below.
        const int hidesAtStart = w.fallback->Count("HideBanner");
        // The banner is asked for by two routes, the wrapper and the values object, which is why
        // the allowed case expects 2 and the blocked one 0.
        w.wrapper->SetBannerState(true);
        w.values->ShowBannerTop();
        EXPECT_EQ(w.fallback->Count("ShowBanner"), allowed ? 2 : 0);
        w.wrapper->SetBannerState(false);
        EXPECT_EQ(w.fallback->Count("HideBanner"), hidesAtStart + 1);
    }
}

// Expected state ten seconds after start. The value param1 follows "mainMenuAds", so an answer of
// 4 gives 4 when it is applied.
struct OriginCase {
    const char* name;
    ConfigOrigin origin;
    json answer;
    bool managerOn;
    int param1, param6, randomTime;
    bool banner, native;
};

class FetchOrigins : public testing::TestWithParam<OriginCase> {};

TEST_P(FetchOrigins, DecideWhatIsWrittenAndWhetherTheAdManagerStarts) {
    const OriginCase& c = GetParam();
    AdsWorld w(c.origin, c.answer);
    // Ten seconds leave room for a late switch-on to appear, so the cached case shows the manager
    // staying off and not merely starting slowly.
    w.Seconds(10);
    EXPECT_EQ(w.manager->object().activeSelf(), c.managerOn);
    EXPECT_EQ(w.mediation->Count("Initialize"), c.managerOn ? 1 : 0)
        << "the SDK starts only once switched on";
    EXPECT_EQ(w.values->param1, c.param1);
    EXPECT_EQ(w.values->param6, c.param6);
    EXPECT_EQ(w.values->RandomTime, c.randomTime);
    EXPECT_EQ(w.values->Banner, c.banner);
    EXPECT_EQ(w.values->Native, c.native);
    // No case here sets "isRandomAds", so the timed ads must stay off whatever the origin.
    EXPECT_FALSE(w.random->enabled());
}

INSTANTIATE_TEST_SUITE_P(
    Origins, FetchOrigins,
    testing::Values(
        OriginCase{"RemoteWithMissingKeysTakesTheDefaults", ConfigOrigin::Remote, json{{"mainMenuAds", 4}},
                   true, 4, 1, 40, true, true},
        OriginCase{
            "RemoteWithWrongTypesTakesTheDefaults", ConfigOrigin::Remote,
            json{{"mainMenuAds", "4"}, {"gameOverNextAds", 2.5}, {"bannerAds", 0}, {"randomAdsTime", "soon"}},
            true, 1, 1, 40, true, true},
        OriginCase{"BuiltInDefaults", ConfigOrigin::Defaults, json::object(), true, 1, 1, 40, true, true},
        OriginCase{"CachedStartTheAdManagerAsFreshOnesDo", ConfigOrigin::Cached, json{{"mainMenuAds", 4}},
                   true, 4, 1, 40, true, true}),
    [](const testing::TestParamInfo<OriginCase>& info) { return std::string(info.param.name); });

// The inner scope ends the first world and its log capture before the second pair is built, so the
// count of one warning belongs to the negative cycle alone.
TEST(FetchOrigins, TimedAdsSwitchOnWithTheManagerAndANegativeCycleTurnsThemOff) {
    {
        eng::LogCapture log;
        AdsWorld w(ConfigOrigin::Remote, {{"isRandomAds", true}, {"randomAdsTime", 30}});
        w.Frames(2);
        EXPECT_TRUE(w.random->enabled());
        EXPECT_TRUE(w.manager->object().activeSelf());
        EXPECT_TRUE(log.Contains("In Random Ads"));
    }
    eng::LogCapture log;
    // With "mainMenuAds" at 1 each call is due, so a single call is enough to show whether the
    // placements are still silenced.
    AdsWorld w(ConfigOrigin::Remote, {{"isRandomAds", true}, {"randomAdsTime", -5}, {"mainMenuAds", 1}});
    w.MediationReady();
    EXPECT_FALSE(w.random->enabled());
    // The flag has to be cleared along with the component, because the flag is what keeps the
    // placements quiet.
    EXPECT_FALSE(w.values->RandomAds);
    EXPECT_EQ(log.Count("\"randomAdsTime\" is negative"), 1);
    w.wrapper->MainMenuAds();
    EXPECT_EQ(InterstitialShows(w), 1) << "the placements take over again";
}

TEST(FetchOrigins, AnAnswerAfterTheSplashHasGoneStillSwitchesTheManagerOn) {
    AdsWorld w(ConfigOrigin::Remote, {{"mainMenuAds", 1}});
    // The unload comes before the first frame, so the answer can only arrive once the scene has
    // gone.
    w.world.UnloadScene(*w.scene);  // a returning player: the splash hands over at once
    w.Frames(3);
    // Asserted first, so the test stops before touching the manager's object if the unload took it
    // away.
    ASSERT_TRUE(game::AdsManager::Instance);
    EXPECT_TRUE(w.manager->object().activeInHierarchy());
    EXPECT_EQ(w.values->param1, 1);
}

// A null text means the key is absent, which differs from an empty text.
struct DirectStartCase {
    const char* name;
    bool ready;
    const char* text;
    int expected;
    bool logged;
};

class DirectStart : public testing::TestWithParam<DirectStartCase> {};

TEST_P(DirectStart, IsReadFromTheAnalyticsRemoteValues) {
    const DirectStartCase& c = GetParam();
    eng::LogCapture log;
    AdsWorld w;
    // The starting 3 is neither 0 nor 1, so keeping the value, reading zero and reading one give
    // three different results.
    w.values->DirectGameplay = 3;
    w.analytics->remoteReady = c.ready;
    if (c.text != nullptr) w.analytics->remoteValues = {{"direct_start", c.text}};
    w.linker->AnalyticsConfigValues();
    EXPECT_EQ(w.values->DirectGameplay, c.expected);
    EXPECT_EQ(log.Contains("\"direct_start\" is not a decimal integer"), c.logged);
}

// The whole text must be a decimal integer that fits an int: "1 day" fails despite its leading
// digit, and 99999999999 exceeds 2147483647. An absent key reads 0 without a log line, while a
// blank one keeps the 3 and logs.
INSTANTIATE_TEST_SUITE_P(
    Values, DirectStart,
    testing::Values(DirectStartCase{"OneGoesStraightToPlay", true, "1", 1, false},
                    DirectStartCase{"AbsentReadsZero", true, nullptr, 0, false},
                    DirectStartCase{"NotReadyKeepsTheValue", false, "1", 3, false},
                    DirectStartCase{"WordsKeepTheValue", true, "yes", 3, true},
                    DirectStartCase{"TrailingTextKeepsTheValue", true, "1 day", 3, true},
                    DirectStartCase{"BeyondIntKeepsTheValue", true, "99999999999", 3, true},
                    DirectStartCase{"BlankKeepsTheValue", true, "", 3, true}),
    [](const testing::TestParamInfo<DirectStartCase>& info) { return std::string(info.param.name); });

}  // namespace
