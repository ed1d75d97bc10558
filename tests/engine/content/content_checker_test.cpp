#include "engine/content/content_checker.h"

#include <gtest/gtest.h>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"

namespace {

TEST(ContentChecker, ListsEveryProblemOnceSortedByFileAndLine) {
    test::RegisterContentTestComponents();
    const std::string dir = "tests/engine/content/fixtures/check/";
    const auto errors = eng::CheckContent(test::Fixture("check"), eng::ComponentRegistry::Global());
    std::vector<std::string> lines;
    for (const eng::ContentError& e : errors) lines.push_back(e.ToString());
    // The broken template is reported in its own file, not again where a scene places it; a cycle
    // once, where it closes.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  dir + "scenes/Level.json:5: Hero.tag: unknown tag \"Hero\"",
                  dir + "scenes/Level.json:7: Hero.Catalogue.speed: expected >= 0, found -2",
                  dir + "scenes/Level.json:8: Hero.Catalogue.count: expected int, found true",
                  dir + "settings/project.json:2: layers: expected an array of 32 layer names, found "
                        "[\"Default\", \"\", \"Player\"]",
                  dir + "templates/a/Bad.json:1: Bad: unknown component type \"Nope\"",
                  dir + "templates/loop/y.json:3: Y/x: cyclic template placement loop/x -> loop/y -> loop/x",
              }));
}

TEST(ContentChecker, ContentThatLoadsIsClean) {
    test::RegisterContentTestComponents();
    eng::LogCapture quiet;
    // Demo, Other and their templates load; Broken is there for the failing-load tests.
    const auto errors = eng::CheckContent(test::Fixture("basic"), eng::ComponentRegistry::Global());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].ToString(),
              "tests/engine/content/fixtures/basic/scenes/Broken.json:4: Bad.Marker.id: "
              "expected int, found \"sixty-one\"");
    const auto missing = eng::CheckContent(test::Fixture("nowhere"), eng::ComponentRegistry::Global());
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].ToString(), "tests/engine/content/fixtures/nowhere: no such content folder");
}

// Limits on an int, a float, a required reference and a record's field, for the checker's lines.
struct Dial {
    int needles = 1;
    void Fields(eng::FieldList& f) { f("needles", needles).Min(1); }
};

class Gauge : public eng::Component {
  public:
    int needles = 0;
    float radius = 1;
    eng::Ref<test::Marker> player;
    std::vector<Dial> dials;

    void Fields(eng::FieldList& f) override {
        f("needles", needles).Min(1);
        f("radius", radius).Min(0, eng::exclusive).Unit("m");
        f("player", player).Required();
        f("dials", dials);
    }
};

// Each problem cites the line of the value it is about; a value that failed to read is not
// reported again at the default it kept; a misspelt component type is one line, not one more for
// every reference that wanted it.
TEST(ContentChecker, EachProblemIsOneLineAtItsField) {
    test::RegisterContentTestComponents();
    eng::ComponentRegistry::Global().Add<Gauge>("Gauge");
    eng::LogCapture quiet;  // the fixture has no settings file, which is one line of its own
    const std::string file = "tests/engine/content/fixtures/lines/scenes/Lines.json";
    std::vector<std::string> lines;
    for (const eng::ContentError& e :
         eng::CheckContent(test::Fixture("lines"), eng::ComponentRegistry::Global()))
        lines.push_back(e.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         file + ":8: Speaker.Gauge.needles: expected int, found \"3\"",
                         file + ":9: Speaker.Gauge.radius: expected > 0, found -1",
                         file + ":13: Speaker.Gauge.dials[1].needles: expected >= 1, found 0",
                         file + ":21: Box: unknown component type \"Markr\"",
                     }));
}

}  // namespace
