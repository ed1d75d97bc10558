/*
 * Checks that the limits a component declares on its fields hold along three routes: the content
 * checker reading files, the scene load at run time, and a direct check of a component filled by
 * code. One table drives the first two. Each case is written out as a small scene file in a
 * temporary folder; the checker must then report the misfit, while the load logs the same text,
 * puts in a value that fits and carries on. The last tests cover units in the scene dump and
 * numbers that are not finite.
 */
#include "engine/core/field_limits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/content_checker.h"
#include "engine/content/scene_dump.h"
#include "engine/content/scenes.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "tests/support/temp_dir.h"

namespace {

// One field of every limit kind, with defaults that keep to them.
class Limited : public eng::Component {
  public:
    // The default is also the fallback where no nearest allowed value exists: 0 breaks "> 0", so
    // the load puts 0.5 back.
    float radius = 0.5f;
    float volume = 1.0f;
    int count = 1;
    // The fallback works per axis: [2, -1, 3] becomes (2, 1, 3), with only the middle taken from
    // this default.
    eng::Vec3 size{1.0f};
    eng::Ref<eng::SceneObject> target;
    std::string shape = "cube";
    std::vector<float> weights;

    // Problems come out in the order the fields are listed here, which the test on non-finite
    // numbers relies on. A limit on a vector or an array applies to each axis or element.
    void Fields(eng::FieldList& f) override {
        f("radius", radius).Min(0, eng::exclusive).Unit("m");
        f("volume", volume).Range(0, 1);
        f("count", count).Min(1);
        f("size", size).Min(0, eng::exclusive).Unit("m");
        f("target", target).Required();
        f("shape", shape).OneOf("plane", "cube");
        f("weights", weights).Min(0);
    }
};

struct Case {
    const char* name;
    // Pasted between the "type" member and the reference, so it must be at least one valid JSON
    // member without a trailing comma.
    const char* fields;    // the component's members beside "type" and the reference to T
    bool withTarget;       // false: the required reference is left out
    const char* checker;   // the checker's line after "<file>:3: Thing.Limited."; "" when clean
    const char* fallback;  // what the run-time load logs after the same text; "" when nothing
    bool loads;            // a value of the wrong type fails the load; limits never do
    // Runs only after a successful load, so it may be null when loads is false.
    std::function<void(const Limited&)> after;
};

// An inclusive limit clamps to its bound, so count 0 becomes 1 and volume 2.5 becomes 1, while an
// exclusive limit or a choice falls back on the default. A missing required reference has no
// substitute: it is logged and stays empty. 1e39 is beyond the largest float, about 3.4e38, so it
// counts as a wrong type and fails the load.
const Case kCases[] = {
    {"Clean", R"("radius": 2, "volume": 0, "count": 3, "shape": "plane", "weights": [0, 1])", true, "", "",
     true, [](const Limited& c) { EXPECT_EQ(c.shape, "plane"); }},
    {"BelowAnInclusiveMinimumIsClamped", R"("count": 0)", true, "count: expected >= 1, found 0",
     "count: expected >= 1, found 0; using 1", true, [](const Limited& c) { EXPECT_EQ(c.count, 1); }},
    {"AtAnExclusiveMinimumKeepsTheDefault", R"("radius": 0)", true, "radius: expected > 0, found 0",
     "radius: expected > 0, found 0; using 0.5", true, [](const Limited& c) { EXPECT_EQ(c.radius, 0.5f); }},
    {"AboveTheRangeIsClamped", R"("volume": 2.5)", true, "volume: expected 0 to 1, found 2.5",
     "volume: expected 0 to 1, found 2.5; using 1", true,
     [](const Limited& c) { EXPECT_EQ(c.volume, 1.0f); }},
    {"OneAxisOfAVectorOutside", R"("size": [2, -1, 3])", true,
     "size: expected > 0 on each axis, found (2, -1, 3)",
     "size: expected > 0 on each axis, found (2, -1, 3); using (2, 1, 3)", true,
     [](const Limited& c) { EXPECT_EQ(c.size, eng::Vec3(2, 1, 3)); }},
    {"OneElementOfAnArrayOutside", R"("weights": [1, -2])", true, "weights[1]: expected >= 0, found -2",
     "weights[1]: expected >= 0, found -2; using 0", true,
     [](const Limited& c) {
         EXPECT_EQ(c.weights, (std::vector<float>{1, 0}));
     }},
    {"AStringThatIsNoneOfTheChoices", R"("shape": "sphere")", true,
     "shape: expected plane or cube, found 'sphere'",
     "shape: expected plane or cube, found 'sphere'; using 'cube'", true,
     [](const Limited& c) { EXPECT_EQ(c.shape, "cube"); }},
    {"MissingRequiredReference", R"("radius": 1)", false, "target: expected an object, found none",
     "target: expected an object, found none", true, [](const Limited& c) { EXPECT_FALSE(c.target); }},
    // JSON has no NaN or infinity; a number too large for a float is where non-finite values come
    // from, and that is the type's own check.
    {"NotFiniteAsAFloat", R"("radius": 1e39)", true, "radius: expected float, found 1e39", "", false,
     nullptr},
};

// Each case gets its own content tree with a single scene: T, the object to refer to, and Thing,
// which carries the component under test.
class FieldLimitsInContent : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // Must come before either test reads the file, because the scene names the component only
        // by this string.
        eng::ComponentRegistry::Global().Add<Limited>("Limited");
        std::filesystem::create_directories(dir.path() / "scenes");
        const Case& c = GetParam();
        std::string component = std::string(R"({"type": "Limited", )") + c.fields;
        if (c.withTarget) component += R"(, "target": {"ref": "T"})";
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // test opens it. The component lands on the third line, which Prefix() has written into
        // it.
        std::ofstream(dir.path() / "scenes" / "Limits.json")
            << "{\"objects\": [{\"id\": \"T\", \"name\": \"T\"},\n"
               "  {\"name\": \"Thing\", \"components\": [\n"
            << "    " << component << "}]}]}\n";
    }
    std::string Prefix() const {
        return (dir.path() / "scenes" / "Limits.json").string() + ":3: Thing.Limited.";
    }

    test::TempDir dir;
};

TEST_P(FieldLimitsInContent, TheCheckerReportsEachMisfitInTheUsualForm) {
    eng::LogCapture quiet;
    std::vector<std::string> lines;
    for (const eng::ContentError& e : eng::CheckContent(dir.path(), eng::ComponentRegistry::Global()))
        lines.push_back(e.ToString());
    const std::string expected = GetParam().checker;
    // Comparing the whole list also catches a second report of the same misfit, and a clean case
    // must give an empty list.
    EXPECT_EQ(lines,
              expected.empty() ? std::vector<std::string>{} : std::vector<std::string>{Prefix() + expected});
}

TEST_P(FieldLimitsInContent, AtRunTimeTheLoadFitsTheValueWithOneLine) {
    eng::LogCapture log;
    eng::World world;
    eng::Scenes scenes(world, dir.path());
    ASSERT_EQ(scenes.Load("Limits", eng::Scenes::LoadMode::Single), GetParam().loads);
    const std::string fallback = GetParam().fallback;
    // No line is expected only when the load succeeds with nothing to fix. NotFiniteAsAFloat has
    // an empty fallback too, but its load fails, so its type error still counts as one. Counting
    // by this text leaves out lines that are not about the component.
    EXPECT_EQ(log.Count("Thing.Limited."), fallback.empty() && GetParam().loads ? 0 : 1);
    if (!fallback.empty()) {
        EXPECT_TRUE(log.Contains(Prefix() + fallback)) << log.Lines().back();
    }
    // After a failed load there is no "Limits" scene to look into below.
    if (!GetParam().loads) return;
    const Limited* limited = nullptr;
    for (eng::SceneObject* o : world.FindScene("Limits")->roots())
        if (auto* c = o->GetComponent<Limited>()) limited = c;
    ASSERT_NE(limited, nullptr);
    GetParam().after(*limited);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldLimitsInContent, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FieldLimitsInDump, UnitsAreListedBesideTheValues) {
    eng::ComponentRegistry::Global().Add<Limited>("Limited");
    eng::World world;
    eng::Scene& scene = world.CreateScene("S");
    auto& c = world.CreateObject("Thing", &scene).AddComponent<Limited>();
    c.radius = 3;
    const auto dump = nlohmann::json::parse(eng::DumpScene(world, scene));
    const auto& component = dump["objects"][0]["components"][0];
    EXPECT_EQ(component["radius"], 3);
    // Compared as a whole object, so a field without a unit, such as volume, must not be listed.
    EXPECT_EQ(component["units"], (nlohmann::json{{"radius", "m"}, {"size", "m"}}));
}

// Values set by code are checked the same way, including what JSON can't write.
TEST(FieldLimitsInCode, NonFiniteNumbersAreReportedOnEveryKindOfFloatField) {
    eng::ComponentRegistry::Global().Add<Limited>("Limited");
    eng::World world;
    eng::SceneObject& o = world.CreateObject("Thing");
    auto& c = o.AddComponent<Limited>();
    // Fills the required reference, which would otherwise add a problem of its own to the list.
    c.target = eng::Ref<eng::SceneObject>(&o);
    // Infinity is greater than 0 and so satisfies the minimum by comparison alone; it is reported
    // because it is not finite, though the message uses the limit's wording.
    c.radius = std::numeric_limits<float>::infinity();
    c.size = eng::Vec3(1, std::numeric_limits<float>::quiet_NaN(), 1);
    c.weights = {-std::numeric_limits<float>::infinity()};
    std::vector<std::string> problems;
    eng::CheckFieldLimits(c, problems);
    EXPECT_EQ(problems, (std::vector<std::string>{"radius: expected > 0, found inf",
                                                  "size: expected > 0 on each axis, found (1, nan, 1)",
                                                  "weights[0]: expected >= 0, found -inf"}));
}

}  // namespace
