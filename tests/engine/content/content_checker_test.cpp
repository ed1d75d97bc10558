#include "engine/content/content_checker.h"

#include <gtest/gtest.h>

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

}  // namespace
