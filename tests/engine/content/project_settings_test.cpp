#include "engine/content/project_settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"

namespace {

using eng::ProjectSettings;

TEST(ContentSettings, TheShippedFileMatchesTheBuiltInDefaults) {
    std::vector<eng::ContentError> errors;
    const ProjectSettings shipped = ProjectSettings::Load("content", errors);
    EXPECT_TRUE(errors.empty());
    const ProjectSettings defaults = ProjectSettings::Defaults();
    EXPECT_EQ(shipped.layers, defaults.layers);
    EXPECT_EQ(shipped.tags, defaults.tags);
    EXPECT_EQ(shipped.ignoredCollisions, defaults.ignoredCollisions);
    EXPECT_EQ(shipped.queriesHitTriggers, defaults.queriesHitTriggers);
}

TEST(ContentSettings, AMissingFileGivesTheDefaultsWithOneLine) {
    std::vector<eng::ContentError> errors;
    eng::LogCapture log;
    const ProjectSettings s = ProjectSettings::Load(test::Fixture("basic"), errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"tests/engine/content/fixtures/basic/settings/project.json: not "
                                        "found, using the built-in layers and tags"}));
    EXPECT_EQ(s.layers, ProjectSettings::Defaults().layers);
}

TEST(ContentSettings, NamesLayersAndKnowsTags) {
    const ProjectSettings s = ProjectSettings::Defaults();
    EXPECT_EQ(s.LayerIndex("Enemy"), 9);
    EXPECT_EQ(s.LayerIndex("Ignore Raycast"), 2);
    EXPECT_EQ(s.LayerIndex("Nope"), -1);
    EXPECT_EQ(s.LayerIndex(""), -1);  // unnamed layers can't be named
    EXPECT_EQ(s.LayerName(12), "Weapon");
    EXPECT_EQ(s.LayerName(3), "");
    EXPECT_EQ(s.LayerName(32), "");
    EXPECT_EQ(s.LayerName(-1), "");
    EXPECT_TRUE(s.KnownTag("Respawn"));
    EXPECT_FALSE(s.KnownTag("Hero"));
}

}  // namespace
