#include "app/input_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

app::InputRecord Sample() {
    app::InputRecord r;
    r.seed = 42;
    r.contentHash = 0xfeedbeefcafe1234ull;
    r.scene = "Splash";
    r.skipsMenu = true;
    r.prefs = {{"Cash", eng::PrefKind::Int, 1250, 0.0f}, {"Music", eng::PrefKind::Float, 0, 0.3f}};
    const double step = 1.0 / 60.0;
    r.frames.push_back({step, {}});
    r.frames.push_back({step, {{"Fire1", {true, 0.0f}}, {"Mouse X", {false, -0.123456789f}}}});
    r.frames.push_back({0.031, {{"Fire1", {true, 0.0f}}, {"Mouse X", {false, 1e-7f}}}});
    r.frames.push_back({0.031, {{"Mouse X", {false, 1e-7f}}}});
    r.frames.push_back({step, {}});
    return r;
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
    ASSERT_EQ(read->frames.size(), written.frames.size());
    for (std::size_t i = 0; i < written.frames.size(); ++i) {
        EXPECT_EQ(read->frames[i].delta, written.frames[i].delta) << "frame " << i;
        ASSERT_EQ(read->frames[i].controls.size(), written.frames[i].controls.size()) << "frame " << i;
        for (const auto& [name, value] : written.frames[i].controls) {
            const auto& got = read->frames[i].controls.at(name);
            EXPECT_EQ(got.held, value.held);
            EXPECT_EQ(got.axis, value.axis) << "axes survive bit for bit";
        }
    }
}

TEST(InputRecord, HeldControlsCostNothingOnTheFramesTheyDontChange) {
    app::InputRecord r = Sample();
    r.frames.assign(600, {1.0 / 60.0, {{"Fire1", {true, 0.0f}}, {"Vertical", {false, 1.0f}}}});
    EXPECT_LT(r.Write().size(), 1500u);
}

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
                                 s[s.find("seed 42") + 5] = '7';
                                 return s;
                             }},
                      Damage{"LastLineLost", [](std::string s) { return s.substr(0, s.rfind("end ")); }},
                      Damage{"NotARecord", [](std::string) { return std::string("PNG\nend 0 0\n"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Damage a checksum can't catch: a writer of another version, or a hand-edited file sealed again.
struct Forgery {
    const char* name;
    void (*onRecord)(app::InputRecord&);
    std::string (*onText)(std::string);
};

class ForgedRecord : public ::testing::TestWithParam<Forgery> {};

TEST_P(ForgedRecord, IsRefusedEvenWithAMatchingChecksum) {
    app::InputRecord record = Sample();
    GetParam().onRecord(record);
    std::string text = record.Write();
    text =
        app::InputRecord::Seal(GetParam().onText(text.substr(0, text.rfind("end "))), record.frames.size());
    std::string error;
    EXPECT_FALSE(app::InputRecord::Read(text, error));
    EXPECT_FALSE(error.empty());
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
        Forgery{"AxisNotANumber",
                [](app::InputRecord& r) { r.frames[1].controls["Mouse X"].axis = std::nanf(""); },
                kAsWritten},
        Forgery{"AxisInfinite", [](app::InputRecord& r) { r.frames[1].controls["Mouse X"].axis = -INFINITY; },
                kAsWritten}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputRecord, TheContentHashNoticesAnyChangedFile) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "A.json") << "{}";
    const std::uint64_t before = app::HashContent(dir.path());
    EXPECT_EQ(app::HashContent(dir.path()), before);
    std::ofstream(dir.path() / "scenes" / "A.json") << "{ }";
    EXPECT_NE(app::HashContent(dir.path()), before);
}

}  // namespace
