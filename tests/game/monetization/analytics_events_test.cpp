// The analytics vocabulary: built names, one event per operation kind, scores and the locale.
#include "game/monetization/analytics_events.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/game/monetization/ads_world.h"

namespace {

using eng::AnalyticsEvent;
using eng::ProgressionStatus;
using eng::ResourceFlow;
using test::AdsWorld;

// The expected event for calls that send a numeric score. The factory takes only status and text,
// so the score is filled in afterwards.
AnalyticsEvent Scored(ProgressionStatus status, const char* text1, int score) {
    AnalyticsEvent e = AnalyticsEvent::Progression(status, text1);
    e.score = score;
    return e;
}
// The expected event for task calls, which send their score as text in the second field and leave
// the numeric score at its default.
AnalyticsEvent WithText(ProgressionStatus status, const char* text1, const char* text2) {
    AnalyticsEvent e = AnalyticsEvent::Progression(status, text1);
    e.text2 = text2;
    return e;
}

struct EventCase {
    const char* name;
    // Receives a fresh world for each case, so no case sees events or state left by another.
    std::function<void(AdsWorld&)> call;
    AnalyticsEvent expected;
};

class AnalyticsOperations : public testing::TestWithParam<EventCase> {};

TEST_P(AnalyticsOperations, SendExactlyOneEventWithItsNameAndPayload) {
    AdsWorld w;
    w.Frames(1);
    // Start-up may record events of its own; dropping them leaves exactly what the call under test
    // sends.
    w.analytics->events.clear();
    GetParam().call(w);
    ASSERT_EQ(w.analytics->events.size(), 1u);
    // The whole event is compared, so a value in a field that should be empty fails as well. On a
    // mismatch the event is printed as JSON.
    EXPECT_EQ(w.analytics->events.front(), GetParam().expected)
        << eng::ToJsonLine(w.analytics->events.front());
}

// The integer arguments are easy to swap, and the compiler would not notice. LogLevelStart(2, 3,
// 7) takes mode, environment, level and gives Mode2_Env3_Start_Level_7, while
// LogSelectedEnviornmentMode(4, 1) takes the environment first and gives Selected_Env4_Mode1.
// Numeric scores lose their fraction toward zero, so 41.9 becomes 41 and -2.7 becomes -2; task
// scores keep it as text. The case names become test names, so each must be unique and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Events, AnalyticsOperations,
    testing::Values(
        EventCase{"LevelStartModeEnvLevel", [](AdsWorld& w) { w.values->LogLevelStart(2, 3, 7); },
                  AnalyticsEvent::Progression(ProgressionStatus::Start, "Mode2_Env3_Start_Level_7")},
        EventCase{"FailedScoreTruncates",
                  [](AdsWorld& w) { w.values->LogLevelCompleteFailed(2, 3, 7, 41.9f); },
                  Scored(ProgressionStatus::Fail, "Mode2_Env3_Failed_Level_7", 41)},
        EventCase{"NegativeScoreTruncatesTowardZero",
                  [](AdsWorld& w) { w.values->LogLevelCompleteSuccessful(-1, -2.7f); },
                  Scored(ProgressionStatus::Complete, "Complete_Level_-1", -2)},
        EventCase{"EnvModeLevelTakesTheModeFirst",
                  [](AdsWorld& w) { w.values->LogSelectedEnviornmentModeLevel(1, 4, 12); },
                  AnalyticsEvent::Design("Mode1_Env4_Selected_Level_12")},
        EventCase{"EnvModeHasNoUnderscoreBeforeTheNumber",
                  [](AdsWorld& w) { w.values->LogSelectedEnviornmentMode(4, 1); },
                  AnalyticsEvent::Design("Selected_Env4_Mode1")},
        EventCase{"FixedDesignName", [](AdsWorld& w) { w.values->LogGamePauseResume(); },
                  AnalyticsEvent::Design("Game_Pause_Resume")},
        EventCase{"FtuxLevel", [](AdsWorld& w) { w.values->LogLevelCompleteFailed_FTUX("Street", 3, 9.99f); },
                  Scored(ProgressionStatus::Fail, "FTUX_Street3", 9)},
        EventCase{"ResourceSink", [](AdsWorld& w) { w.values->LogResourceEvent(false, 250, "Weapon"); },
                  AnalyticsEvent::Resource(ResourceFlow::Sink, "Coins", 250, "Weapon", "")},
        EventCase{"RewardIsASinkOfVirtualCurrency",
                  [](AdsWorld& w) { w.manager->LogRewardEvent(75, "RandomCash"); },
                  AnalyticsEvent::Resource(ResourceFlow::Sink, "VirtualCurrency", 75, "RandomCash", "")},
        EventCase{"TaskFailedScoreAsText", [](AdsWorld& w) { w.values->LogTaskFailed("Tutorial", 12.5f); },
                  WithText(ProgressionStatus::Fail, "Tutorial", "12.5")},
        EventCase{"TaskScoreInGeneralForm",
                  [](AdsWorld& w) { w.manager->LogTaskSuccessful("Tutorial", 3.0f); },
                  WithText(ProgressionStatus::Complete, "Tutorial", "3")},
        EventCase{"Business", [](AdsWorld& w) { w.values->LogShopPurchaseEvent(1200, "7", "Sniper"); },
                  AnalyticsEvent::Business("Virtual Currency", 1200, "Shop Purchase", "7", "Sniper")},
        EventCase{"ManagerDesign", [](AdsWorld& w) { w.manager->LogShopOpen(); },
                  AnalyticsEvent::Design("EnterShop")},
        EventCase{"ManagerLevelName",
                  [](AdsWorld& w) { w.manager->LogLevelCompleteSuccessful("Level_", 4, 88.8f); },
                  Scored(ProgressionStatus::Complete, "Level_4", 88)},
        EventCase{"Garage", [](AdsWorld& w) { w.manager->LogGarageEvent(); },
                  AnalyticsEvent::Progression(ProgressionStatus::Start, "OpenGarage")},
        EventCase{"FallbackBannerTap", [](AdsWorld& w) { w.fallbackAds->HandleAdOpened(eng::AdEvent{}); },
                  AnalyticsEvent::Ad(eng::AdAction::Clicked, eng::AdType::Banner, "fallback", "")}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

// Converting a float that does not fit into an int is undefined in C++, so ScoreOf has to limit
// the value before the cast. 3e12 ends at the largest int, -3e12 at the smallest, and NaN, which
// no comparison could place in a range, becomes 0.
TEST(AnalyticsOperations, ScoresBeyondIntOrNotANumberStayInRange) {
    EXPECT_EQ(game::analytics::ScoreOf(3e12f), 2147483647);
    // Written as a subtraction because 2147483648 does not fit in an int, so negating that literal
    // would give a wider type.
    EXPECT_EQ(game::analytics::ScoreOf(-3e12f), -2147483647 - 1);
    EXPECT_EQ(game::analytics::ScoreOf(std::nanf("")), 0);
}

// A locale with a decimal comma and a dot between thousands. It is built here so that the test
// does not depend on the locales installed on the machine.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // The string holds one character with the value 3, not the digit, and asks for groups of
    // three. With grouping applied, 1234567 would print as 1.234.567.
    std::string do_grouping() const override { return "\3"; }
};

TEST(AnalyticsOperations, TaskScoresUseTheLocalesDecimalSeparatorAndNoGrouping) {
    // The locale takes over the facet and deletes it with its last copy, so the plain new needs no
    // matching delete.
    const std::locale comma(std::locale::classic(), new CommaDecimals);
    EXPECT_EQ(game::analytics::ScoreText(12.5f, comma), "12,5");
    // Seven digits just fit the precision, so the number is printed in full, without an exponent
    // and without the dots this locale would put in.
    EXPECT_EQ(game::analytics::ScoreText(1234567.0f, comma), "1234567");
    EXPECT_EQ(game::analytics::ScoreText(0.125f, std::locale::classic()), "0.125");
    // A third has no exact float value; the digits after the seventh are noise from the type and
    // are cut off by the precision.
    EXPECT_EQ(game::analytics::ScoreText(1.0f / 3.0f, std::locale::classic()), "0.3333333")
        << "7 significant digits";
}

TEST(AnalyticsOperations, RemoteValuesStartTheSdkOnce) {
    AdsWorld w;
    w.Frames(2);
    // The count covers the whole world, ads manager included, so a second start from any component
    // would fail here too.
    EXPECT_EQ(w.analytics->initialisations, 1);
}

}  // namespace
