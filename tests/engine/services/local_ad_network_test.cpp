// The local ad network and the screen that draws it: loads with their delay and fill, notices in
// a later frame, rewarded videos that pay only when their countdown completes, and a full-screen
// advertisement that stops the game clock and takes every press.
#include "engine/services/local_ad_network.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_router.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_screen.h"
#include "tests/support/probe.h"

namespace {

using eng::AdFormat;
using eng::AdNotice;

// Writes each notice as its name, a space and its error code. A notice without a code keeps the
// trailing space, hence the expected "loaded " and "hidden ".
struct Journal {
    std::vector<std::string> lines;
    int initialised = 0;
    void Note(const eng::AdEvent& e) {
        lines.push_back(std::string(eng::ToString(e.notice)) + " " + e.errorCode);
    }
    void Init() { ++initialised; }
};

// Short delays that the tests count against: a load takes 1 s, a full-screen advertisement can be
// closed after 3 s, and a reward is earned after 5 s.
eng::AdNetworkSettings Quick() {
    eng::AdNetworkSettings s;
    s.initSeconds = 0.5;
    s.loadSeconds = 1.0;
    s.closeAfterSeconds = 3;
    s.rewardSeconds = 5;
    return s;
}

struct Net {
    eng::LocalAdNetwork net;
    Journal journal;
    // The network's only clock here. It moves in Advance alone, so the tests neither sleep nor
    // depend on the speed of the machine.
    double now = 0;
    explicit Net(eng::AdNetworkSettings s = Quick(), bool requiresKey = false)
        : net("test", s, {"unit"}, requiresKey) {
        net.Notified.Add(&journal, &Journal::Note);
        net.Initialized.Add(&journal, &Journal::Init);
    }
    void Advance(double seconds) {
        // Polls every tenth of a second, moving the clock before each poll. The small margin
        // absorbs rounding: ten steps of 0.1 add up to slightly less than 1, and without it
        // Advance(1) would poll an eleventh time.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) net.Poll(now += 0.1);
    }
};

TEST(LocalAdNetwork, LoadsAnswerAfterTheirDelayInALaterPoll) {
    Net n;
    n.net.Load(AdFormat::Interstitial, "unit");
    // At 0.9 s the load of 1 s is still open; the next step takes the clock to 1.1 s, past it.
    n.Advance(0.9);
    EXPECT_TRUE(n.journal.lines.empty());
    EXPECT_FALSE(n.net.IsReady(AdFormat::Interstitial, "unit"));
    n.Advance(0.2);
    EXPECT_EQ(n.journal.lines, (std::vector<std::string>{"loaded "}));
    EXPECT_TRUE(n.net.IsReady(AdFormat::Interstitial, "unit"));
}

TEST(LocalAdNetwork, NoFillUnknownUnitsAndFailedDisplaysAreReportedByCode) {
    eng::AdNetworkSettings empty = Quick();
    empty.fillRate = 0;
    Net none(empty);
    none.net.Load(AdFormat::Rewarded, "unit");
    none.net.Load(AdFormat::Rewarded, "elsewhere");
    none.Advance(1.1);
    // Sorted because the test does not care which of the two loads is answered first.
    std::sort(none.journal.lines.begin(), none.journal.lines.end());
    EXPECT_EQ(none.journal.lines,
              (std::vector<std::string>{"load failed INVALID_AD_UNIT", "load failed NO_FILL"}));

    eng::AdNetworkSettings broken = Quick();
    broken.displayFailRate = 1;
    Net failing(broken);
    // Fails for lack of an advertisement, and the failure must not block the load that follows.
    // The expected list is left unsorted here, since the order of the three notices is part of the
    // check.
    failing.net.Show(AdFormat::Interstitial, "unit");  // nothing loaded
    failing.net.Load(AdFormat::Interstitial, "unit");
    failing.Advance(1.1);
    failing.net.Show(AdFormat::Interstitial, "unit");
    failing.Advance(0.1);
    EXPECT_EQ(failing.journal.lines, (std::vector<std::string>{"display failed AD_NOT_READY", "loaded ",
                                                               "display failed DISPLAY_ERROR"}));
    EXPECT_FALSE(failing.net.ShowingFullScreen());
}

TEST(LocalAdNetwork, ARewardedVideoPaysOnlyWhenItsCountdownCompletes) {
    for (bool watched : {false, true}) {
        SCOPED_TRACE(watched ? "watched to the end" : "closed early");
        Net n;
        n.net.Load(AdFormat::Rewarded, "unit");
        n.Advance(1.1);
        n.net.Show(AdFormat::Rewarded, "unit");
        n.net.CloseFullScreen();  // before the close control is there: ignored
        n.Advance(0.1);
        EXPECT_TRUE(n.net.ShowingFullScreen());
        // With the 0.1 s before it, the video has run for 3.1 s or 5.1 s. Both are past the 3 s
        // after which it can be closed, but only the second is past the 5 s that earn the reward.
        n.Advance(watched ? 5.0 : 3.0);
        n.net.CloseFullScreen();
        n.Advance(0.1);
        EXPECT_FALSE(n.net.ShowingFullScreen());
        const auto rewarded = std::count(n.journal.lines.begin(), n.journal.lines.end(), "rewarded ");
        EXPECT_EQ(rewarded, watched ? 1 : 0);
        // The hidden notice comes last, so a reward is reported before it and a listener may
        // finish its work on hidden.
        EXPECT_EQ(n.journal.lines.back(), "hidden ");
    }
}

TEST(LocalAdNetwork, AKeyOfTheWrongFormIsRefusedAndTheNetworkNeverStarts) {
    // One key of the right form, one that is a character short, and one of the right length with a
    // character that is not allowed. Length and characters are thus tested apart.
    for (const std::string& key : {std::string(86, 'a'), std::string(85, 'a'), std::string(85, 'a') + "!"}) {
        eng::LogCapture log;
        Net n(Quick(), true);
        n.net.SetSdkKey(key);
        n.net.Initialize();
        // Twice the start delay of 0.5 s, so a count of 0 means refused and not merely late.
        n.Advance(1);
        EXPECT_EQ(n.journal.initialised, key.size() == 86 && key.back() == 'a' ? 1 : 0) << key;
        for (const auto& line : log.Lines())
            EXPECT_EQ(line.find(key), std::string::npos) << "the key is never logged";
    }
}

TEST(LocalAdNetwork, ASecondInitialiseIsAnsweredToo) {
    Net n;
    n.net.Initialize();
    n.Advance(1);
    n.net.Initialize();  // a second manager, from a splash loaded again
    // A single poll is enough: the second call is answered without waiting for the start delay
    // again.
    n.Advance(0.1);
    EXPECT_EQ(n.journal.initialised, 2);
}

TEST(LocalAdNetwork, TheSameSeedGivesTheSameFills) {
    // Builds a new network with the same seed on each call and writes one digit per load, 1 for
    // filled and 0 for not filled.
    auto fills = [] {
        eng::AdNetworkSettings s = Quick();
        s.fillRate = 0.5;
        s.seed = 42;
        Net n(s);
        std::string pattern;
        for (int i = 0; i < 20; ++i) {
            // Drops the advertisement of the round before, which would otherwise still be ready
            // and could turn a 0 into a 1.
            n.net.Release(AdFormat::Interstitial, "unit");
            n.net.Load(AdFormat::Interstitial, "unit");
            n.Advance(1.1);
            pattern += n.net.IsReady(AdFormat::Interstitial, "unit") ? '1' : '0';
        }
        return pattern;
    };
    const std::string first = fills();
    EXPECT_EQ(first, fills());
    // At least one of each digit, or two equal patterns would prove nothing about the seed.
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_NE(first.find('0'), std::string::npos);
}

// The ad screen over a world, as the runtime installs it.
struct Screen {
    eng::World world;
    eng::UiScreen ui;
    eng::Services services;
    // Points into services.mediation, which owns the network, so it is valid only as long as
    // services is.
    eng::LocalAdNetwork* net;
    Screen() {
        ui.Install(world);
        // Four different texts, so a label that shows the wrong one fails its test.
        services.settings.houseAd = {"Town Block", "Eight missions", "New every week", "PLAY"};
        eng::AdNetworkSettings s = Quick();
        // A load is answered without a delay, so a few frames are enough to have an advertisement
        // ready.
        s.loadSeconds = 0;
        auto n =
            std::make_unique<eng::LocalAdNetwork>("test", s, std::set<std::string>{"unit", "banner"}, false);
        // Taken before the move, after which n is empty.
        net = n.get();
        services.mediation = std::move(n);
        services.Install(world);
    }
    // Counts in frames of a sixtieth of a second. Adding 0.5 rounds to the nearest frame, so 0.1 s
    // is 6 frames even if the product falls just below 6.
    void Seconds(double s) { test::StepFrames(world, static_cast<int>(s * 60 + 0.5)); }
};

TEST(AdScreen, AFullScreenAdStopsTheClockTakesEveryPressAndGivesTheOldSpeedBack) {
    Screen s;
    // Neither 0 nor 1, so the check at the end shows that the earlier speed comes back and not
    // simply the normal one.
    s.world.clock().SetTimeScale(0.01f);  // the pause dialog is open
    s.net->Load(AdFormat::Interstitial, "unit");
    s.Seconds(0.1);
    s.net->Show(AdFormat::Interstitial, "unit");
    s.Seconds(0.1);
    EXPECT_EQ(s.world.clock().timeScale(), 0.0f);
    eng::UiPointerRouter router(s.world);
    EXPECT_NE(router.PressAt({20, 700}), nullptr) << "a press in a corner lands on the advertisement";
    router.ReleaseAt({20, 700});

    s.services.screen()->CloseClicked();
    s.Seconds(0.1);
    EXPECT_TRUE(s.net->ShowingFullScreen()) << "no close control for the first seconds";
    // The game clock stands still during these seconds, so the close control must be timed by
    // something other than scaled game time.
    s.Seconds(3);
    eng::SceneObject* close = s.world.Find("AdScreen/FullScreenAd/Close");
    ASSERT_NE(close, nullptr);
    // Pressed where the control really lies, so the test goes through the router like a player's
    // press and survives a change of layout.
    const eng::Vec2 at = close->GetComponent<eng::UiRect>()->ScreenRect().center();
    router.PressAt(at);
    router.ReleaseAt(at);
    s.Seconds(0.1);
    EXPECT_FALSE(s.net->ShowingFullScreen());
    EXPECT_EQ(s.world.clock().timeScale(), 0.01f);
    EXPECT_EQ(router.PressAt({20, 700}), nullptr) << "presses reach the game again";
}

TEST(AdScreen, ABannerIsDrawnAtItsPositionOnlyWhileShown) {
    Screen s;
    s.net->CreateBanner(AdFormat::Banner, "banner", eng::AdPosition::TopCenter);
    s.Seconds(0.1);
    EXPECT_EQ(s.world.Find("AdScreen/Banner"), nullptr) << "hidden until shown";
    s.net->ShowBanner(AdFormat::Banner, "banner");
    s.Seconds(0.1);
    eng::SceneObject* banner = s.world.Find("AdScreen/Banner");
    ASSERT_NE(banner, nullptr);
    const eng::Rect r = banner->GetComponent<eng::UiRect>()->ScreenRect();
    // Half of a screen 1280 units wide.
    EXPECT_NEAR(r.center().x, 640, 1);
    EXPECT_GT(r.min.y, 600) << "at the top of the screen (y grows upwards)";
    s.net->MoveBanner(AdFormat::Banner, "banner", eng::AdPosition::BottomLeft);
    s.Seconds(0.1);
    // Read through the pointer found earlier: moving a banner has to keep its object and not build
    // another.
    const eng::Rect moved = banner->GetComponent<eng::UiRect>()->ScreenRect();
    EXPECT_LT(moved.max().y, 120);
    EXPECT_NEAR(moved.min.x, 0, 1);
    s.net->HideBanner(AdFormat::Banner, "banner");
    s.Seconds(0.1);
    EXPECT_EQ(s.world.Find("AdScreen/Banner"), nullptr);
}

// The house advertisement says what the build's settings say: the engine has no words of its own.
TEST(AdScreen, TheHouseAdvertisementShowsTheTextsOfTheSettings) {
    Screen s;
    // Gives "(none)" when the object or its text is missing, so a wrong path fails with a readable
    // message and not with a null pointer.
    const auto text = [&](const char* path) {
        eng::SceneObject* o = s.world.Find(path);
        const eng::Text* t = o != nullptr ? o->GetComponent<eng::Text>() : nullptr;
        return t != nullptr ? t->text : std::string("(none)");
    };
    s.net->CreateBanner(AdFormat::Banner, "banner", eng::AdPosition::TopCenter);
    s.net->ShowBanner(AdFormat::Banner, "banner");
    s.Seconds(0.1);
    // The banner uses the third text of the settings as its tagline, while the full-screen poster
    // below uses the second and adds the call.
    EXPECT_EQ(text("AdScreen/Banner/Title"), "Town Block");
    EXPECT_EQ(text("AdScreen/Banner/Tagline"), "New every week");

    s.net->Load(AdFormat::Interstitial, "unit");
    s.Seconds(0.1);
    s.net->Show(AdFormat::Interstitial, "unit");
    s.Seconds(0.1);
    EXPECT_EQ(text("AdScreen/FullScreenAd/Poster/Title"), "Town Block");
    EXPECT_EQ(text("AdScreen/FullScreenAd/Poster/Tagline"), "Eight missions");
    EXPECT_EQ(text("AdScreen/FullScreenAd/Poster/Call"), "PLAY");
}

}  // namespace
