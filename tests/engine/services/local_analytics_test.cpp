// Analytics on the device: JSON lines, bounded files, and the upload that waits for consent and
// loses nothing while the server is down.
#include "engine/services/local_analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>

#include "engine/core/log.h"
#include "tests/support/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::AnalyticsEvent;

TEST(AnalyticsLines, EveryKindReadsBackAsWritten) {
    // The events carry what is awkward to write: a negative score, a comma inside a text, an empty
    // field, a fraction, quotes and a line break.
    AnalyticsEvent scored = AnalyticsEvent::Progression(eng::ProgressionStatus::Fail, "Failed_Level_3");
    scored.score = -4;
    AnalyticsEvent texted = AnalyticsEvent::Progression(eng::ProgressionStatus::Complete, "Tutorial");
    texted.text2 = "12,5";
    const AnalyticsEvent events[] = {
        AnalyticsEvent::Design("Selected_Env4_Mode1"),
        scored,
        texted,
        AnalyticsEvent::Resource(eng::ResourceFlow::Sink, "Coins", 250.5, "Weapon", ""),
        AnalyticsEvent::Ad(eng::AdAction::FailedShow, eng::AdType::Interstitial, "fallback",
                           "a \"quoted\"\nline"),
        AnalyticsEvent::Business("Virtual Currency", 1200, "Shop Purchase", "7", "Sniper"),
    };
    std::string file;
    for (const AnalyticsEvent& e : events) {
        const std::string line = eng::ToJsonLine(e);
        // The newline separates events in a file, so one inside a text must be escaped or the
        // reader would see two damaged lines.
        EXPECT_EQ(line.find('\n'), std::string::npos) << "one line per event";
        file += line + "\n";
    }
    // Starts at a value that no count can have, to show that the reader sets it to 0 and does not
    // leave it alone.
    int bad = -1;
    const auto read = eng::ReadEventLines(file, bad);
    EXPECT_EQ(bad, 0);
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(read.size(), std::size(events));
    for (std::size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], events[i]) << i;
}

TEST(AnalyticsLines, DamagedLinesAreSkippedAndCounted) {
    const std::string good = eng::ToJsonLine(AnalyticsEvent::Design("Game_Start"));
    // Two good lines surround five bad ones: a design event without a name, an unknown kind, a
    // line cut in half, an array in place of an object, and a score of 1e30 that no int can hold.
    // The blank line counts as neither.
    const std::string text =
        good + "\n" + "{\"kind\":\"design\"}\n" + "{\"kind\":\"party\",\"name\":\"x\"}\n" +
        good.substr(0, good.size() / 2) + "\n" + "[]\n" +
        "{\"kind\":\"progression\",\"status\":\"start\",\"progression1\":\"a\",\"score\":1e30}\n" + "\n" +
        good;  // the last line has no newline: a write cut short still counts
    int bad = 0;
    const auto read = eng::ReadEventLines(text, bad);
    EXPECT_EQ(read.size(), 2u);
    EXPECT_EQ(bad, 5);
}

// Shared between the server's threads, which add bodies, and the test, which counts them, hence
// the mutex.
struct Received {
    std::mutex mutex;
    std::vector<std::string> bodies;
    int Events() {
        std::lock_guard lock(mutex);
        int n = 0;
        // Counts newlines, so it relies on every uploaded event ending with one.
        for (const auto& b : bodies) n += static_cast<int>(std::count(b.begin(), b.end(), '\n'));
        return n;
    }
};

struct Device {
    test::TempDir dir;
    bool consent = false;
    // Declared after the folder and the consent flag, so it is destroyed before them and never
    // outlives what it uses.
    std::unique_ptr<eng::LocalAnalytics> sdk;
    double now = 0;

    explicit Device(const std::string& url, std::uintmax_t rotateBytes = 1024 * 1024, int keep = 4) {
        eng::LocalAnalyticsOptions o;
        o.directory = dir.path() / "analytics";
        o.uploadUrl = url;
        o.uploadEverySeconds = 1;
        o.rotateBytes = rotateBytes;
        o.keepFiles = keep;
        o.timeoutSeconds = 0.5;
        sdk = std::make_unique<eng::LocalAnalytics>(o);
        // Asks the flag again on each call, so a test can give consent midway. The captured this
        // ties the callback to this object, which must therefore stay where it is.
        sdk->SetUploadConsent([this] { return consent; });
    }
    void Send(int n) {
        for (int i = 0; i < n; ++i) sdk->Send(AnalyticsEvent::Design("Event_" + std::to_string(i)));
    }
    // A few poll rounds a second apart, each upload waited for.
    void Rounds(int n) {
        for (int i = 0; i < n; ++i) {
            // Slightly more than the upload interval of 1 s, so rounding can never leave a round
            // just short of it.
            now += 1.01;
            sdk->Poll(now);
            sdk->FinishUpload();
        }
    }
    int FilesOnDisk() const {
        int n = 0;
        // Counts event files by their extension; anything else in the folder is left out.
        for (const auto& e : std::filesystem::directory_iterator(sdk->directory()))
            n += e.path().extension() == ".jsonl";
        return n;
    }
};

TEST(AnalyticsUpload, NothingLeavesBeforeConsentEverythingAfterAndTheFilesGo) {
    test::LoopbackServer server;
    Received received;
    server.server().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(received.mutex);
        received.bodies.push_back(req.body);
        res.status = 200;
    });
    Device device(server.Url("/events"));
    device.Send(25);
    device.Rounds(3);
    EXPECT_EQ(received.Events(), 0) << "no upload before the privacy dialog is accepted";
    device.consent = true;
    // The 25 events from before consent were kept on disk and not dropped, so they are all sent
    // now.
    device.Rounds(3);
    EXPECT_EQ(received.Events(), 25);
    EXPECT_EQ(device.FilesOnDisk(), 0) << "taken files are deleted";
    int bad = 0;
    // The oldest event comes first in the first body, so the order of sending is kept.
    EXPECT_EQ(eng::ReadEventLines(received.bodies.front(), bad).front(), AnalyticsEvent::Design("Event_0"));
}

TEST(AnalyticsUpload, WhileTheServerIsDownEventsStayOnDiskAndGoLater) {
    const std::string url = test::ClosedPortUrl("/events");
    {
        eng::LogCapture log;
        Device device(url);
        device.consent = true;
        device.Send(10);
        device.Rounds(4);
        // Four rounds fail, but the log must not repeat itself on each of them.
        EXPECT_EQ(log.Count("upload failed"), 1) << "one line for the whole outage";
        device.Send(5);
        // The device restarts with the server back at the same address.
        const auto kept = device.dir.path() / "kept";
        // The new folder still lies in the device's temporary folder, so the device has to outlive
        // the second client.
        std::filesystem::rename(device.sdk->directory(), kept);
        device.sdk.reset();

        test::LoopbackServer server;
        Received received;
        server.server().Post("/events", [&](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(received.mutex);
            received.bodies.push_back(req.body);
        });
        eng::LocalAnalyticsOptions o;
        o.directory = kept;
        o.uploadUrl = server.Url("/events");
        o.uploadEverySeconds = 1;
        eng::LocalAnalytics again(o);
        again.SetUploadConsent([] { return true; });
        // The new client starts with its own clock, at 1.01 s. The total of 15 is the 10 events
        // whose uploads failed plus the 5 sent afterwards, so failed attempts neither lost nor
        // doubled any.
        for (int i = 1; i <= 5; ++i) {
            again.Poll(i * 1.01);
            again.FinishUpload();
        }
        EXPECT_EQ(received.Events(), 15) << "every event, none twice";
    }
}

TEST(AnalyticsUpload, AFileWithNothingReadableIsDroppedWithoutClaimingTheServerAnswers) {
    eng::LogCapture log;
    Device device(test::ClosedPortUrl("/events"));
    device.consent = true;
    device.Send(10);
    device.Rounds(1);
    ASSERT_EQ(log.Count("upload failed"), 1);
    // A damaged file comes up before the real one, while the server is still down.
    const auto folder = device.sdk->directory();
    std::filesystem::rename(folder / "events-1.jsonl", folder / "events-5.jsonl");
    std::ofstream(folder / "events-2.jsonl") << "not an event\n{\"half\":\n";
    device.Rounds(3);
    EXPECT_EQ(log.Count("events-2.jsonl held no readable event; dropped without an upload"), 1);
    EXPECT_FALSE(log.Contains("again")) << "no server has answered";
    EXPECT_TRUE(std::filesystem::exists(folder / "events-5.jsonl")) << "the real events wait for the server";
    EXPECT_FALSE(std::filesystem::exists(folder / "events-2.jsonl"));
}

TEST(AnalyticsUpload, TheFilesRotateAndStayWithinTheirNumber) {
    eng::LogCapture log;
    // Files of at most 400 bytes, with 3 closed ones kept.
    Device device("", 400, 3);
    device.Send(200);  // ~36 bytes a line: about 18 files' worth
    // Checked without a single Poll, so sending alone must rotate the files and drop the oldest.
    EXPECT_EQ(device.FilesOnDisk(), 4) << "three closed files and the open one";
    EXPECT_TRUE(log.Contains("the oldest event file was dropped"));
    std::uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(device.sdk->directory())) total += e.file_size();
    // Room for four files of 400 bytes, 1600 in all, which would not hold if files regularly grew
    // past their limit before being closed.
    EXPECT_LE(total, 4u * 400u);
}

}  // namespace
