#include "app/prefs_command.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::PrefKind;

struct ParseCase {
    const char* text;
    std::optional<PrefKind> existing;
    bool ok;
    PrefKind kind;
    double value;
};

TEST(PrefsCommand, ValuesAreTypedByTheStoredKeyOrByTheirSpelling) {
    const ParseCase cases[] = {
        {"250", std::nullopt, true, PrefKind::Int, 250},
        {"-3", std::nullopt, true, PrefKind::Int, -3},
        {"1.0", std::nullopt, true, PrefKind::Float, 1.0},
        {"2f", std::nullopt, true, PrefKind::Float, 2.0},
        {"1e3", std::nullopt, true, PrefKind::Float, 1000.0},
        {"7", PrefKind::Float, true, PrefKind::Float, 7.0},  // the existing key's kind wins
        {"0.5", PrefKind::Int, false, PrefKind::Int, 0},
        {"abc", std::nullopt, false, PrefKind::Int, 0},
        {"12abc", std::nullopt, false, PrefKind::Int, 0},
        {"99999999999", std::nullopt, false, PrefKind::Int, 0},
        {"nan", PrefKind::Float, false, PrefKind::Float, 0},
        {"", std::nullopt, false, PrefKind::Int, 0},
    };
    for (const ParseCase& c : cases) {
        const auto v = app::ParsePrefValue(c.text, c.existing);
        ASSERT_EQ(v.has_value(), c.ok) << c.text;
        if (!v) continue;
        EXPECT_EQ(v->kind, c.kind) << c.text;
        EXPECT_EQ(c.kind == PrefKind::Int ? v->intValue : v->floatValue, c.value) << c.text;
    }
}

struct CommandRun {
    int code;
    std::string out;
    std::string err;
};

CommandRun Prefs(eng::PreferenceStore& store, std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = app::RunPrefsCommand(store, args, out, err);
    return {code, out.str(), err.str()};
}

TEST(PrefsCommand, SetGetAndDump) {
    test::TempDir dir;
    eng::LogCapture quiet;
    auto store = eng::PreferenceStore::Open(dir.path());
    EXPECT_EQ(Prefs(*store, {"set", "Cash", "300"}).code, 0);
    EXPECT_EQ(Prefs(*store, {"set", "Music", "0.25"}).code, 0);
    EXPECT_EQ(Prefs(*store, {"set", "Music", "1"}).code, 0);  // stays a float
    EXPECT_EQ(store->GetFloat("Music"), 1.0f);

    EXPECT_EQ(Prefs(*store, {"get", "Cash"}).out, "300\n");
    EXPECT_EQ(Prefs(*store, {"dump"}).out, "Cash\tint\t300\nMusic\tfloat\t1\n");

    const CommandRun missing = Prefs(*store, {"get", "Nope"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "no value stored under \"Nope\"\n");

    const CommandRun bad = Prefs(*store, {"set", "Cash", "lots"});
    EXPECT_EQ(bad.code, 1);
    EXPECT_EQ(store->GetInt("Cash"), 300);

    EXPECT_EQ(Prefs(*store, {"frobnicate"}).code, 2);
    EXPECT_EQ(Prefs(*store, {}).code, 2);
}

// A key holding a tab or a newline must not forge extra lines or columns in the dump, and text
// typed on the command line is never echoed raw or whole.
TEST(PrefsCommand, DumpAndMessagesEscapeWhatTheyShow) {
    test::TempDir dir;
    eng::LogCapture quiet;
    auto store = eng::PreferenceStore::Open(dir.path());
    store->SetInt("Level\tint\t999\nCash", 5);
    store->SetInt("back\\slash", 1);
    EXPECT_EQ(Prefs(*store, {"dump"}).out, "Level\\x09int\\x09999\\x0aCash\tint\t5\nback\\\\slash\tint\t1\n");

    EXPECT_EQ(Prefs(*store, {"get", "a\nb"}).err, "no value stored under \"a\\x0ab\"\n");
    const std::string huge(100000, '7');
    const CommandRun tooLong = Prefs(*store, {"set", "Cash", huge + "x"});
    EXPECT_EQ(tooLong.code, 1);
    EXPECT_EQ(tooLong.err, "a text of 100001 bytes is not a valid int or float for \"Cash\"\n");
}

// Exit 1 with a line whenever the value was not stored or could not be read, so a script or a
// tester is never told a change was kept when it was not.
TEST(PrefsCommand, FailsWhenNothingCouldBeStoredOrRead) {
    auto memory = eng::PreferenceStore::InMemory();  // what Open falls back to without a usable file
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"set", "Cash", "300"}, {"get", "Cash"}, {"dump"}}) {
        const CommandRun run = Prefs(*memory, args);
        EXPECT_EQ(run.code, 1) << args[0];
        EXPECT_NE(run.err.find("could not be read"), std::string::npos) << run.err;
    }

    test::TempDir dir;
    eng::LogCapture log;
    auto store = eng::PreferenceStore::Open(dir.path());
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(Prefs(*store, {"set", "Cash", "1"}).code, 0);
    // Another program holds the file's write lock: the commit fails after the busy wait.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const CommandRun locked = Prefs(*store, {"set", "Cash", "2"});
    EXPECT_EQ(locked.code, 1);
    EXPECT_EQ(locked.err, "\"Cash\" was not stored\n");
    EXPECT_TRUE(log.Contains("value not stored"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(Prefs(*store, {"get", "Cash"}).out, "1\n");
}

}  // namespace
