// The remote settings client against a real HTTP server on the loopback: every kind of answer,
// no answer, and the cache of the last good one.
#include "engine/services/http_remote_config.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "engine/core/cache_load_guard.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::ConfigOrigin;

// What one request came to. An empty origin means that the completion event never fired, which
// differs from an answer of Defaults.
struct Fetched {
    std::optional<ConfigOrigin> origin;
    int mainMenuAds = 0;
    bool bannerAds = false;
    double seconds = 0;
};

struct Catcher {
    std::optional<ConfigOrigin> origin;
    void Done(ConfigOrigin o) { origin = o; }
};

// Runs one whole request. With the last option true, a single Poll after FetchConfigs is enough to
// have the result; the test at the end passes false and has to poll in a loop.
Fetched Fetch(const std::string& url, const std::filesystem::path& cache, double timeout = 0.3,
              std::size_t maxBytes = 64 * 1024) {
    eng::HttpRemoteConfig client({url, timeout, maxBytes, cache, true});
    Catcher catcher;
    client.FetchCompleted.Add(&catcher, &Catcher::Done);
    // The steady clock never jumps with the system time, so the measured duration can be compared
    // with the timeout.
    const auto start = std::chrono::steady_clock::now();
    client.FetchConfigs({}, {});
    client.Poll();
    Fetched f;
    f.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    f.origin = catcher.origin;
    // The fallbacks 1 and true differ from the values the good answers carry, such as 3 and false,
    // so a test can tell a value that was read from one that was missing.
    f.mainMenuAds = client.GetInt("mainMenuAds", 1);
    f.bannerAds = client.GetBool("bannerAds", true);
    return f;
}

struct AnswerCase {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    std::function<void(httplib::Response&)> answer;
    ConfigOrigin origin;  // with no cache kept
    int mainMenuAds;
    bool bannerAds;
};

class RemoteAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(RemoteAnswers, GiveTheirValuesOrTheDefaults) {
    const AnswerCase& c = GetParam();
    test::LoopbackServer server;
    server.server().Get("/settings.json",
                        [&](const httplib::Request&, httplib::Response& res) { c.answer(res); });
    test::TempDir dir;
    eng::LogCapture log;
    const Fetched f = Fetch(server.Url("/settings.json"), dir.path() / "cache.json");
    EXPECT_EQ(f.origin, c.origin);
    EXPECT_EQ(f.mainMenuAds, c.mainMenuAds);
    EXPECT_EQ(f.bannerAds, c.bannerAds);
    // The cache is written exactly when the answer counted as Remote. An object with missing or
    // mistyped keys is therefore kept, while malformed, oversized and failed answers leave no
    // file.
    EXPECT_EQ(std::filesystem::exists(dir.path() / "cache.json"), c.origin == ConfigOrigin::Remote);
    // The address of the server must not show up in the log, whatever the answer was.
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("127.0.0.1"), std::string::npos) << line;
}

// Sets the body and its type but not the status, so a case that wants another status sets it
// itself.
void Json(httplib::Response& res, const std::string& body) {
    res.set_content(body, "application/json");
}

// An answer is judged in two steps. If it is no JSON object, is too large or has an error status,
// the origin is Defaults. If it is an object, the origin is Remote and each key falls back by
// itself: the text "3" is not taken as a number, and 99999999999 does not fit an int whose largest
// value is 2147483647, so both give 1. The ten megabyte body exceeds the 65536 bytes that Fetch
// allows.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoteAnswers,
    testing::Values(
        AnswerCase{"Good", [](auto& r) { Json(r, R"({"mainMenuAds": 3, "bannerAds": false})"); },
                   ConfigOrigin::Remote, 3, false},
        AnswerCase{"MissingKeys", [](auto& r) { Json(r, R"({"somethingElse": 1})"); }, ConfigOrigin::Remote,
                   1, true},
        AnswerCase{"WrongTypes", [](auto& r) { Json(r, R"({"mainMenuAds": "3", "bannerAds": "no"})"); },
                   ConfigOrigin::Remote, 1, true},
        AnswerCase{"BeyondInt", [](auto& r) { Json(r, R"({"mainMenuAds": 99999999999})"); },
                   ConfigOrigin::Remote, 1, true},
        AnswerCase{"Malformed", [](auto& r) { Json(r, R"({"mainMenuAds": 3,)"); }, ConfigOrigin::Defaults, 1,
                   true},
        AnswerCase{"NotAnObject", [](auto& r) { Json(r, "[1, 2, 3]"); }, ConfigOrigin::Defaults, 1, true},
        AnswerCase{"TenMegabytes",
                   [](auto& r) { Json(r, "{\"pad\": \"" + std::string(10 * 1024 * 1024, 'x') + "\"}"); },
                   ConfigOrigin::Defaults, 1, true},
        AnswerCase{"ServerError",
                   [](auto& r) {
                       // The body is valid on purpose: its 3 must not be used, because the status
                       // says that the request failed.
                       r.status = 500;
                       Json(r, R"({"mainMenuAds": 3})");
                   },
                   ConfigOrigin::Defaults, 1, true}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST(RemoteAnswers, AServerThatNeverAnswersIsLeftAfterTheTimeout) {
    test::SilentPort silent;
    test::TempDir dir;
    const Fetched f = Fetch(silent.Url("/settings.json"), dir.path() / "cache.json", 0.2);
    EXPECT_EQ(f.origin, ConfigOrigin::Defaults);
    // Ten times the timeout, which leaves room for a slow machine and still catches a client that
    // hangs.
    EXPECT_LT(f.seconds, 2.0) << "the timeout of 0.2 s holds";
}

TEST(RemoteAnswers, NoServerAtAllGivesTheDefaults) {
    test::TempDir dir;
    const Fetched f = Fetch(test::ClosedPortUrl("/settings.json"), dir.path() / "cache.json");
    EXPECT_EQ(f.origin, ConfigOrigin::Defaults);
    EXPECT_EQ(f.mainMenuAds, 1);
}

TEST(RemoteAnswers, WithoutAnAnswerTheLastGoodOneIsUsedAsCached) {
    test::TempDir dir;
    const auto cache = dir.path() / "cache.json";
    {
        // The server lives only in this block, so the next request finds nobody answering. This
        // first fetch also writes the cache that the rest of the test relies on.
        test::LoopbackServer server;
        server.server().Get(
            "/s", [](const httplib::Request&, httplib::Response& r) { Json(r, R"({"mainMenuAds": 4})"); });
        ASSERT_EQ(Fetch(server.Url("/s"), cache).origin, ConfigOrigin::Remote);
    }
    const Fetched later = Fetch(test::ClosedPortUrl("/s"), cache);
    EXPECT_EQ(later.origin, ConfigOrigin::Cached);
    // 4 can only come from the cache, since the fallback passed by Fetch is 1.
    EXPECT_EQ(later.mainMenuAds, 4);

    {
        test::LoopbackServer server;
        server.server().Get("/s", [](const httplib::Request&, httplib::Response& r) { Json(r, "not json"); });
        const Fetched broken = Fetch(server.Url("/s"), cache);
        EXPECT_EQ(broken.origin, ConfigOrigin::Cached) << "a malformed answer never replaces the kept one";
        EXPECT_EQ(broken.mainMenuAds, 4);
    }

    // Overwrites the kept answer with text that does not parse. With no server either, only the
    // defaults are left.
    std::ofstream(cache) << "{damaged";
    EXPECT_EQ(Fetch(test::ClosedPortUrl("/s"), cache).origin, ConfigOrigin::Defaults);
}

// A run that died while applying the kept settings left its mark: the next start does not trust
// them again (or it would die again, every start, with no network to replace them).
TEST(RemoteAnswers, KeptSettingsThatWereBeingAppliedWhenTheGameDiedAreDropped) {
    test::TempDir dir;
    const auto cache = dir.path() / "cache.json";
    // The kept settings are valid by themselves, so without the mark they would be used and give
    // 4.
    std::ofstream(cache) << R"({"mainMenuAds": 4})";
    // An empty file at this path is enough to be the mark; its presence counts, not its content.
    std::ofstream(eng::CacheLoadGuard::MarkPath(cache)).flush();
    eng::LogCapture log;
    const Fetched f = Fetch(test::ClosedPortUrl("/s"), cache);
    EXPECT_EQ(f.origin, ConfigOrigin::Defaults);
    EXPECT_TRUE(log.Contains("the kept settings were dropped")) << log.Lines().front();
    // Both files must be gone, so that the next start begins without a mark and without the
    // suspect settings.
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_FALSE(std::filesystem::exists(eng::CacheLoadGuard::MarkPath(cache)));
}

TEST(RemoteAnswers, TheAnswerIsDeliveredOnlyByPollOnTheCallersThread) {
    test::LoopbackServer server;
    server.server().Get(
        "/s", [](const httplib::Request&, httplib::Response& r) { Json(r, R"({"mainMenuAds": 2})"); });
    // No cache path is given, so the value read at the end can only come from the server.
    eng::HttpRemoteConfig client({server.Url("/s"), 1.0, 1024, std::nullopt, false});
    Catcher catcher;
    client.FetchCompleted.Add(&catcher, &Catcher::Done);
    client.FetchConfigs({}, {});
    EXPECT_FALSE(catcher.origin) << "nothing arrives inside the request";
    // At least a millisecond for each of 2000 rounds, so the loop waits about two seconds or
    // longer, beyond the client's timeout of 1.0 s, and still ends if nothing arrives.
    for (int i = 0; i < 2000 && !catcher.origin; ++i) {
        // The handler runs inside this call, on the test's own thread, which is why the catcher
        // needs no lock.
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(catcher.origin, ConfigOrigin::Remote);
    EXPECT_EQ(client.GetInt("mainMenuAds", 1), 2);
}

// A server that sends slowly is cut off at the deadline, wherever in the exchange it dawdles, and
// the game's first frame (a replayable run waits for the answer in it) or its frames (the window
// polls) go on with the defaults at the deadline plus a frame.
struct SlowCase {
    const char* name;
    std::string burst, trickle;
    std::chrono::milliseconds interval;
    bool endless;
};

class SlowServers : public testing::TestWithParam<SlowCase> {};

constexpr double kDeadline = 0.5;
constexpr double kFrame = 1.0 / 60;
constexpr double kSlack = 1.5;  // thread start-up on a loaded machine; without the cut it is 10 s or more

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_P(SlowServers, AreLeftAtTheDeadline) {
    const SlowCase& c = GetParam();
    for (const bool replayable : {true, false}) {
        SCOPED_TRACE(replayable ? "replayable run" : "window");
        test::TricklingServer server(c.burst, c.trickle, c.interval, c.endless);
        eng::ServiceSettings settings;
        settings.remoteSettingsUrl = server.Url("/settings.json");
        settings.remoteTimeoutSeconds = kDeadline;
        double seconds = 0;
        {
            eng::World world;
            auto services = eng::Services::Local(settings, std::nullopt, replayable);
            services->Install(world);
            Catcher catcher;
            services->remoteConfig->FetchCompleted.Add(&catcher, &Catcher::Done);
            eng::LogCapture log;
            const auto start = std::chrono::steady_clock::now();
            services->remoteConfig->FetchConfigs({}, {});
            world.Step(kFrame);
            while (!catcher.origin && SecondsSince(start) < 10) {
                std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
                world.Step(kFrame);
            }
            seconds = SecondsSince(start);
            EXPECT_EQ(catcher.origin, ConfigOrigin::Defaults);
            EXPECT_TRUE(log.Contains("the answer took longer than the timeout"));
        }
        EXPECT_LT(seconds, kDeadline + kFrame + kSlack);
    }
}

const std::string kHeaders =
    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 18\r\n\r\n";
const std::string kBody = R"({"mainMenuAds": 3})";

INSTANTIATE_TEST_SUITE_P(
    Trickles, SlowServers,
    testing::Values(SlowCase{"HeadersAtOneByteASecond", "", kHeaders + kBody, std::chrono::seconds(1), false},
                    SlowCase{"EndlessHeaders", "HTTP/1.1 200 OK\r\n", "X-Padding: more\r\n",
                             std::chrono::milliseconds(1), true},
                    SlowCase{"BodyAtOneByteASecond", kHeaders, kBody, std::chrono::seconds(1), false}),
    [](const testing::TestParamInfo<SlowCase>& info) { return std::string(info.param.name); });

}  // namespace
