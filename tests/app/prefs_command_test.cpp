#include "app/prefs_command.h"

#include <gtest/gtest.h>

#include <sstream>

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
    auto store = eng::PreferenceStore::InMemory();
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

}  // namespace
