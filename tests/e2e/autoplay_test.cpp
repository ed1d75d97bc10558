// The game plays itself through its own controls, and a recorded run replays to the same end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/input_record.h"
#include "app/state_digest.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// What one run of the program left behind; code is its exit status, or -1 when it did not exit
// normally.
struct Result {
    int code;
    std::string out;  // standard output: the event lines
    std::string err;
};

Result Fps(const std::string& args, const fs::path& errFile) {
    const std::string command = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " +
                                std::string(FPS_COMMAND) + " " + args + " 2>" + errFile.string();
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    std::ifstream in(errFile);
    std::stringstream err;
    err << in.rdbuf();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err.str()};
}

// Only the event lines: everything the bot's run says starts with "frame N: ".
std::string Events(const std::string& out) {
    // getline drops the newline and the loop adds it back, so each kept line ends in one, which
    // checks ending in "\n" rely on.
    std::istringstream in(out);
    std::string line, events;
    while (std::getline(in, line))
        if (line.starts_with("frame ")) events += line + "\n";
    return events;
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The leading space lets it be appended straight to other arguments. A fixed seed keeps the bot's
// run the same from one test run to the next.
constexpr const char* kSeed = " --seed 7";

// The parameter is the mission's level, counted from 0.
class Autoplay : public ::testing::TestWithParam<int> {};

TEST_P(Autoplay, TheBotCompletesTheMissionThroughTheControls) {
    // A fresh data directory per case, so no case starts from progress that another one stored.
    test::TempDir dir;
    const int level = GetParam();
    const Result r = Fps("--headless --autoplay --mode 0 --level " + std::to_string(level) + kSeed +
                             " --time-limit 240 --data-dir " + dir.path().string(),
                         dir.path() / "err.txt");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string events = Events(r.out);
    // The colons tie each pattern to the start of the message after "frame N", so the same words
    // later in a line do not count.
    EXPECT_EQ(Count(events, ": objective: "), 1) << events;
    EXPECT_EQ(Count(events, ": bullet time starts"), 1) << events;
    EXPECT_EQ(Count(events, ": bullet time ends"), 1) << events;
    EXPECT_EQ(Count(events, ": result: complete"), 1) << events;
    EXPECT_NE(events.find(" (0 to go)"), std::string::npos) << "the last kill ends the count: " << events;
    // Completing level 0 must store level 1, the next one.
    EXPECT_NE(events.find(": stored: level " + std::to_string(level + 1)), std::string::npos) << events;
}

INSTANTIATE_TEST_SUITE_P(FirstThreeMissions, Autoplay, ::testing::Values(0, 1, 2));

TEST(Autoplay, AMissionItCannotFinishInTimeStopsItWithTheReason) {
    test::TempDir dir;
    // Two seconds are too few to finish the mission, so the run must end with code 1 and the
    // reason on standard error, not with a result.
    const Result r = Fps("--headless --autoplay --mode 0 --level 0 --time-limit 2" + std::string(kSeed),
                         dir.path() / "err.txt");
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("autoplay: no result after 2 s of play"), std::string::npos) << r.err;
}

TEST(Autoplay, TheBotSurvivesThreeWavesOfTheWaveModeThenStops) {
    test::TempDir dir;
    const Result r = Fps("--headless --autoplay --mode 1" + std::string(kSeed) +
                             " --time-limit 120 --data-dir " + dir.path().string(),
                         dir.path() / "err.txt");
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    const std::string events = Events(r.out);
    // The arena's cycle of 10 in waves of at most 4: 4, 4, then the 2 left over.
    EXPECT_NE(events.find(": wave 1 cleared: 4 enemies\n"), std::string::npos) << events;
    EXPECT_NE(events.find(": wave 2 cleared: 4 enemies\n"), std::string::npos) << events;
    EXPECT_NE(events.find(": wave 3 cleared: 2 enemies\n"), std::string::npos) << events;
    EXPECT_EQ(Count(events, " cleared: "), 3) << "it stops once the third wave is gone: " << events;
    EXPECT_EQ(Count(events, ": result: "), 0) << "the endless mode has no result: " << events;
    EXPECT_TRUE(events.ends_with(" cleared: 2 enemies\n")) << events;
}

TEST(Replay, ARecordedMissionReplaysToTheSameEventsAndTheSameStore) {
    test::TempDir dir;
    const fs::path record = dir.path() / "mission.rec";
    fs::create_directories(dir.path() / "recorded");
    fs::create_directories(dir.path() / "replayed");
    const Result played = Fps("--headless --autoplay --mode 0 --level 0" + std::string(kSeed) + " --record " +
                                  record.string() + " --data-dir " + (dir.path() / "recorded").string(),
                              dir.path() / "err1.txt");
    ASSERT_EQ(played.code, 0) << played.out << played.err;
    EXPECT_LT(fs::file_size(record), 64u * 1024u) << "a small file";

    const Result replayed =
        Fps("--replay " + record.string() + " --data-dir " + (dir.path() / "replayed").string(),
            dir.path() / "err2.txt");
    ASSERT_EQ(replayed.code, 0) << replayed.err;
    EXPECT_EQ(Events(replayed.out), Events(played.out));
    EXPECT_NE(Events(played.out).find("result: complete"), std::string::npos);

    const Result storeA =
        Fps("--data-dir " + (dir.path() / "recorded").string() + " prefs dump", dir.path() / "e3");
    const Result storeB =
        Fps("--data-dir " + (dir.path() / "replayed").string() + " prefs dump", dir.path() / "e4");
    EXPECT_EQ(storeA.code, 0);
    EXPECT_FALSE(storeA.out.empty());
    EXPECT_EQ(storeB.out, storeA.out) << "the same stored progress, byte for byte";

    // The same file against other content, and damaged, is refused with one line.
    const fs::path other = dir.path() / "content";
    fs::copy(FPS_SOURCE_DIR "/content", other, fs::copy_options::recursive);
    std::ofstream(other / "settings" / "extra.txt") << "changed";
    const Result foreign =
        Fps("--replay " + record.string() + " --content " + other.string(), dir.path() / "e5");
    EXPECT_EQ(foreign.code, 2);
    EXPECT_EQ(Count(foreign.err, "\n"), 1) << foreign.err;
    EXPECT_NE(foreign.err.find("recorded with other content"), std::string::npos) << foreign.err;

    std::string text;
    {
        std::ifstream in(record, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        text = s.str();
    }
    text[text.size() / 2] ^= 1;
    std::ofstream(dir.path() / "damaged.rec", std::ios::binary) << text;
    const Result damaged = Fps("--replay " + (dir.path() / "damaged.rec").string(), dir.path() / "e6");
    EXPECT_EQ(damaged.code, 2);
    EXPECT_EQ(Count(damaged.err, "\n"), 1) << damaged.err;
    EXPECT_NE(damaged.err.find("damaged"), std::string::npos) << damaged.err;

    // A world that was elsewhere at the second digest than the replay finds it (as another
    // processor's maths would leave it): the replay names the quarter second it parted in.
    std::string error;
    std::optional<app::InputRecord> parted = app::InputRecord::Read(
        (std::stringstream() << std::ifstream(record, std::ios::binary).rdbuf()).str(), error);
    ASSERT_TRUE(parted) << error;
    EXPECT_EQ(parted->processor, app::ThisProcessor());
    ASSERT_TRUE(parted->frames.at(29).state.has_value()) << "a digest every 15 frames";
    *parted->frames[29].state ^= 1;
    parted->processor = "elsewhere";
    std::ofstream(dir.path() / "parted.rec", std::ios::binary) << parted->Write();
    const Result departed = Fps("--replay " + (dir.path() / "parted.rec").string() + " --data-dir " +
                                    (dir.path() / "parted").string(),
                                dir.path() / "e7");
    EXPECT_EQ(departed.code, 1);
    EXPECT_NE(departed.err.find("departs from its recording between frames 16 and 30 (recorded on elsewhere, "
                                "replayed on " +
                                std::string(app::ThisProcessor()) + ")"),
              std::string::npos)
        << departed.err;
}

}  // namespace
