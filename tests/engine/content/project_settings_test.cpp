/*
 * Checks how a project's settings file adds layer and tag names to the engine's built-in ones. Two
 * tests read the real "content" folder, so renaming or renumbering a layer there can break them.
 * Another reads a fixture tree that has no such file and expects the defaults.
 */
#include "engine/content/project_settings.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"

namespace {

using eng::ProjectSettings;

// The engine names only its own layers and tags; the game's come from its project file, which
// keeps the engine's where they are.
TEST(ContentSettings, TheShippedFileAddsTheGamesNamesToTheEnginesOwn) {
    std::vector<eng::ContentError> errors;
    const ProjectSettings shipped = ProjectSettings::Load("content", errors);
    EXPECT_TRUE(errors.empty());
    const ProjectSettings engine = ProjectSettings::Defaults();
    // Compares slot by slot, because a layer is known by its number. Slots the engine leaves
    // unnamed are skipped, since the project may fill them.
    for (int i = 0; i < ProjectSettings::kLayerCount; ++i)
        if (!engine.LayerName(i).empty()) {
            EXPECT_EQ(shipped.LayerName(i), engine.LayerName(i)) << i;
        }
    for (const std::string& tag : engine.tags) EXPECT_TRUE(shipped.KnownTag(tag)) << tag;
    // LayerIndex answers -1 for an unknown name, so 0 or more means the layer exists. "Enemy" is
    // both a layer and a tag, and the two are looked up separately.
    for (const char* game : {"Enemy", "HitBoxLayer", "ShotAbsorber", "Player", "Weapon"}) {
        EXPECT_GE(shipped.LayerIndex(game), 0) << game;
        EXPECT_EQ(engine.LayerIndex(game), -1) << game;
    }
    for (const char* game : {"Enemy", "HitBox", "Headshot", "ZombieHead", "Civilians"}) {
        EXPECT_TRUE(shipped.KnownTag(game)) << game;
        EXPECT_FALSE(engine.KnownTag(game)) << game;
    }
    EXPECT_TRUE(engine.ignoredCollisions.empty());
    // Pairs hold layer numbers in a fixed order, Player first; looking them up by name keeps this
    // check valid if the layers are renumbered.
    EXPECT_EQ(
        shipped.ignoredCollisions,
        (std::vector<std::pair<int, int>>{{shipped.LayerIndex("Player"), shipped.LayerIndex("Weapon")}}));
}

TEST(ContentSettings, AMissingFileGivesTheDefaultsWithOneLine) {
    std::vector<eng::ContentError> errors;
    eng::LogCapture log;
    const ProjectSettings s = ProjectSettings::Load(test::Fixture("lines"), errors);
    // A missing file is logged but is not an error, so a caller that stops on errors still goes
    // on.
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"tests/engine/content/fixtures/lines/settings/project.json: not "
                                        "found, using the built-in layers and tags"}));
    EXPECT_EQ(s.layers, ProjectSettings::Defaults().layers);
}

TEST(ContentSettings, NamesLayersAndKnowsTags) {
    std::vector<eng::ContentError> errors;
    const ProjectSettings s = ProjectSettings::Load("content", errors);
    EXPECT_EQ(s.LayerIndex("Enemy"), 9);
    EXPECT_EQ(s.LayerIndex("Ignore Raycast"), 2);
    EXPECT_EQ(s.LayerIndex("Nope"), -1);
    EXPECT_EQ(s.LayerIndex(""), -1);  // unnamed layers can't be named
    EXPECT_EQ(s.LayerName(12), "Weapon");
    EXPECT_EQ(s.LayerName(3), "");
    EXPECT_EQ(s.LayerName(32), "");
    // -1 is what LayerIndex returns for an unknown name, so passing that result straight back
    // gives an empty name.
    EXPECT_EQ(s.LayerName(-1), "");
    EXPECT_TRUE(s.KnownTag("Respawn"));
    EXPECT_FALSE(s.KnownTag("Hero"));
}

}  // namespace
