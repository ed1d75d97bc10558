/*
 * Checks that recorded input survives being written as text and replayed, and that text which
 * can't be trusted is refused with a reason. Sample() builds a small record from the frames in
 * SampleFrames(), and most tests send it through Write and Read, then either compare what
 * Replayed() publishes with those frames or expect an error. The refusals form two parameterised
 * suites: one spoils the finished text, the other seals the spoiled text again so that the
 * checksum matches. A last test covers the hash of the content folder.
 */
#include "app/input_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

using Controls = app::InputRecord::Controls;

// What each frame of Sample() holds.
const std::vector<std::pair<double, Controls>>& SampleFrames() {
    // A sixtieth has no exact binary form, so comparing it for equality after a round trip shows
    // whether digits were lost in the text.
    const double step = 1.0 / 60.0;
    // The frames cover each kind of change: nothing held, two controls appearing together, an axis
    // moving while a button stays down, the button let go, then everything let go. Being static,
    // the list outlives the call, so the returned reference stays valid.
    static const std::vector<std::pair<double, Controls>> frames = {
        {step, {}},
        {step, {{"Fire1", {true, 0.0f}}, {"Mouse X", {false, -0.123456789f}}}},
        {0.031, {{"Fire1", {true, 0.0f}}, {"Mouse X", {false, 1e-7f}}}},
        {0.031, {{"Mouse X", {false, 1e-7f}}}},
        {step, {}},
    };
    return frames;
}

app::InputRecord Sample() {
    app::InputRecord r;
    r.seed = 42;
    // The top bit is set, so reading this back through a signed 64-bit number would not do.
    r.contentHash = 0xfeedbeefcafe1234ull;
    r.scene = "Splash";
    r.skipsMenu = true;
    r.prefs = {{"Cash", eng::PrefKind::Int, 1250, 0.0f}, {"Music", eng::PrefKind::Float, 0, 0.3f}};
    // AddFrame is given everything held on that frame and works out the changes from the frame
    // before, so frames must be added in order.
    for (const auto& [delta, held] : SampleFrames()) r.AddFrame(delta, held);
    return r;
}

// What a replay of the record publishes, frame by frame.
std::vector<Controls> Replayed(const app::InputRecord& record) {
    app::ReplaySource source(record);
    std::vector<Controls> frames;
    for (std::size_t i = 0; i < record.frames.size(); ++i) {
        // A fresh sample for each frame means that whatever it holds was published for that frame,
        // not left over from the last one.
        eng::InputSample sample;
        source.Publish(sample);
        frames.push_back(sample.values());
    }
    return frames;
}

TEST(InputRecord, ReadsBackExactlyWhatWasWritten) {
    const app::InputRecord written = Sample();
    std::string error;
    const auto read = app::InputRecord::Read(written.Write(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->contentHash, written.contentHash);
    EXPECT_EQ(read->scene, written.scene);
    EXPECT_TRUE(read->skipsMenu);
    ASSERT_EQ(read->prefs.size(), 2u);
    EXPECT_EQ(read->prefs[0].intValue, 1250);
    EXPECT_EQ(read->prefs[1].floatValue, 0.3f);
    const std::vector<Controls> replayed = Replayed(*read);
    ASSERT_EQ(replayed.size(), SampleFrames().size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        const auto& [delta, held] = SampleFrames()[i];
        EXPECT_EQ(read->frames[i].delta, delta) << "frame " << i;
        // With equal sizes and every expected name found below, no extra control can slip through.
        ASSERT_EQ(replayed[i].size(), held.size()) << "frame " << i;
        for (const auto& [name, value] : held) {
            const auto& got = replayed[i].at(name);
            EXPECT_EQ(got.held, value.held);
            EXPECT_EQ(got.axis, value.axis) << "axes survive bit for bit";
        }
    }
}

// A key put into the store by hand can hold what the record's lines can't: the record leaves it
// out with one line instead of being written unreadable.
TEST(InputRecord, AStoredKeyWithATabOrLineBreakIsLeftOutNotWrittenUnreadable) {
    app::InputRecord r = Sample();
    r.prefs.push_back({"by\thand", eng::PrefKind::Int, 1, 0.0f});
    r.prefs.push_back({"two\nlines", eng::PrefKind::Float, 0, 2.0f});
    eng::LogCapture log;
    std::string error;
    const auto read = app::InputRecord::Read(r.Write(), error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->prefs.size(), 2u);
    EXPECT_EQ(read->prefs[0].key, "Cash");
    EXPECT_EQ(read->prefs[1].key, "Music");
    // One line for each key left out, the tab key and the line-break key. The message itself shows
    // the tab as \x09, so the log line stays readable.
    EXPECT_EQ(log.Count("is left out"), 2);
    EXPECT_TRUE(log.Contains("by\\x09hand"));
}

TEST(InputRecord, HeldControlsCostNothingOnTheFramesTheyDontChange) {
    app::InputRecord r = Sample();
    for (int i = 0; i < 600; ++i)
        r.AddFrame(1.0 / 60.0, {{"Fire1", {true, 0.0f}}, {"Vertical", {false, 1.0f}}});
    // That is at most 2.5 bytes for each of the 600 added frames, far too little to name a control
    // on every one of them.
    EXPECT_LT(r.Write().size(), 1500u);
}

// Each frame keeps only what changed (so a record's memory follows its file, not controls times
// frames), and a replay still publishes every held control on every frame until it is let go.
TEST(InputRecord, HeldControlsReplayOnEveryFrameUntilLetGo) {
    app::InputRecord r = Sample();
    Controls many;
    // 64 is the largest number of held controls this file expects to be accepted; the forged case
    // with 65 must be refused. Even numbers are held buttons and odd ones are not, hence c8 and c9
    // below.
    for (int i = 0; i < 64; ++i) many["c" + std::to_string(i)] = {i % 2 == 0, 0.5f};
    for (int i = 0; i < 400; ++i) {
        // Erased before the frame is added, so frame 200 of this loop is the first without c7.
        if (i == 200) many.erase("c7");
        r.AddFrame(1.0 / 60.0, many);
    }
    std::string error;
    const auto read = app::InputRecord::Read(r.Write(), error);
    ASSERT_TRUE(read) << error;
    const std::vector<Controls> replayed = Replayed(*read);
    ASSERT_EQ(replayed.size(), r.frames.size());
    // The sample's 5 frames come first, so loop frames 199 and 200 are replayed at 204 and 205.
    // The sample ends with nothing held, which keeps the counts at exactly 64 and 63.
    const std::size_t first = SampleFrames().size();
    EXPECT_EQ(replayed[first + 199].size(), 64u);
    EXPECT_EQ(replayed[first + 200].size(), 63u);
    EXPECT_FALSE(replayed.back().contains("c7"));
    EXPECT_TRUE(replayed.back().at("c8").held);
    EXPECT_FALSE(replayed.back().at("c9").held);
}

// apply is a plain function pointer, so the lambdas in the case list can't capture anything. The
// name becomes part of the test's name and has to be letters, digits or underscores.
struct Damage {
    const char* name;
    std::string (*apply)(std::string);
};

class DamagedRecord : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedRecord, IsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(app::InputRecord::Read(GetParam().apply(Sample().Write()), error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(Damage{"Empty", [](std::string) { return std::string(); }},
                      Damage{"CutShort", [](std::string s) { return s.substr(0, s.size() / 2); }},
                      Damage{"OneByteChanged",
                             [](std::string s) {
                                 // Turns seed 42 into 72, still a well-formed number, so the line
                                 // looks right and the checksum has to give it away. The search
                                 // depends on the seed set in Sample().
                                 s[s.find("seed 42") + 5] = '7';
                                 return s;
                             }},
                      Damage{"LastLineLost", [](std::string s) { return s.substr(0, s.rfind("end ")); }},
                      Damage{"NotARecord", [](std::string) { return std::string("PNG\nend 0 0\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage a checksum can't catch: a writer of another version, or a hand-edited file sealed again.
struct Forgery {
    // onRecord edits the record before it is written, onText the text afterwards, without its
    // closing line. A case uses one of them and passes kUnchanged or kAsWritten for the other.
    const char* name;
    void (*onRecord)(app::InputRecord&);
    std::string (*onText)(std::string);
};

class ForgedRecord : public ::testing::TestWithParam<Forgery> {};

TEST_P(ForgedRecord, IsRefusedEvenWithAMatchingChecksum) {
    app::InputRecord record = Sample();
    GetParam().onRecord(record);
    std::string text = record.Write();
    // Drops the closing line, applies the edit and lets Seal write a new one. The frame count is
    // taken after onRecord has run, so it also fits the case that adds a frame.
    text =
        app::InputRecord::Seal(GetParam().onText(text.substr(0, text.rfind("end "))), record.frames.size());
    std::string error;
    EXPECT_FALSE(app::InputRecord::Read(text, error));
    EXPECT_FALSE(error.empty());
}

// The sample's first change of "Mouse X".
app::InputRecord::Change& MouseX(app::InputRecord& r) {
    // Returns a reference into the record, so a case can spoil the value in place.
    for (auto& c : r.frames[1].changes)
        if (c.name == "Mouse X") return c;
    // Reached only when SampleFrames() no longer moves Mouse X on its second frame; the cases
    // built on it would then have nothing to spoil.
    throw std::logic_error("the sample changes Mouse X on its second frame");
}

constexpr auto kAsWritten = [](std::string s) { return s; };
constexpr auto kUnchanged = [](app::InputRecord&) {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ForgedRecord,
    ::testing::Values(
        Forgery{"LaterVersion", kUnchanged, [](std::string s) { return s.replace(0, 12, "fps-record 12"); }},
        // Steps the clock can't take: NaN would stop game time for the rest of the run.
        Forgery{"StepNotANumber", [](app::InputRecord& r) { r.frames[2].delta = std::nan(""); }, kAsWritten},
        Forgery{"StepInfinite", [](app::InputRecord& r) { r.frames[0].delta = INFINITY; }, kAsWritten},
        Forgery{"StepBackwards", [](app::InputRecord& r) { r.frames[1].delta = -0.5; }, kAsWritten},
        Forgery{"AxisNotANumber", [](app::InputRecord& r) { MouseX(r).value->axis = std::nanf(""); },
                kAsWritten},
        Forgery{"MoreControlsHeldThanAnyInputHas",
                [](app::InputRecord& r) {
                    Controls many;
                    for (int i = 0; i < 65; ++i) many["c" + std::to_string(i)] = {true, 0.0f};
                    r.AddFrame(1.0 / 60.0, many);
                },
                kAsWritten},
        Forgery{"AxisInfinite", [](app::InputRecord& r) { MouseX(r).value->axis = -INFINITY; }, kAsWritten}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputRecord, TheContentHashNoticesAnyChangedFile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "A.json") << "{}";
    const std::uint64_t before = app::HashContent(dir.path());
    EXPECT_EQ(app::HashContent(dir.path()), before);
    // Same path, one space more: the hash has to follow what the file holds, not just its name.
    std::ofstream(dir.path() / "scenes" / "A.json") << "{ }";
    EXPECT_NE(app::HashContent(dir.path()), before);
}

}  // namespace
