// The gameplay scene setting up the stored mission: the player scene on top, the chosen mode and
// level switched on, the player at the spawn point, the level's enemies at theirs.
#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/opponents/enemy.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

// Starts missions straight from stored values and compares the scene that results with the mode
// and level tables on its controller. Separate tests cover the levels of mode 0, the arena modes 1
// and 2, and stored indexes outside the tables. Positions, kill targets and texts are expected as
// the scene's own data gives them, so changing those values in a level needs no change here.
// FlatDistance leaves out height, so an enemy standing a little above or below its marker still
// counts as in place.
float FlatDistance(eng::Vec3 a, eng::Vec3 b) {
    return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
}

// Every level, so a spawn point inside a building or off the streets shows up here.
TEST(MissionSetUp, TheStoredLevelIsSwitchedOnWithItsPlayerAndEnemiesInPlace) {
    // The count of eight is fixed here, and the fallback test below expects 7 as the last index;
    // adding a level means changing both.
    for (int levelIndex = 0; levelIndex < 8; ++levelIndex) {
        SCOPED_TRACE("level " + std::to_string(levelIndex));
        GameRun run;
        const eng::LogCapture& log = run.log();
        run.StartMission({.mode = 0, .level = levelIndex});
        const game::Modes& mode = run.controller().modes[0];
        const game::Levels& level = mode.levels[static_cast<size_t>(levelIndex)];

        ASSERT_NE(run.world().FindScene("FinalController"), nullptr);
        EXPECT_EQ(run.world().activeScene()->name(), "GamePlay") << "the player scene is loaded beside it";
        // The player must stand exactly on the marker, while the enemies below are allowed to be
        // up to 0.3 units off theirs.
        EXPECT_EQ(run.player().transform().position(), level.PlayerSpawnPoint->position());
        EXPECT_EQ(run.controller().EnemiesTokill, level.EnemiesTokill);

        EXPECT_TRUE(mode.ModeObj->activeInHierarchy());
        for (const game::Modes& other : run.controller().modes) {
            // Compares addresses, not contents, so two modes with equal data would still be told
            // apart.
            if (&other != &mode) {
                EXPECT_FALSE(other.ModeObj->activeSelf());
            }
        }
        for (const game::Levels& other : mode.levels)
            EXPECT_EQ(other.LevelObj->activeSelf(), &other == &level) << other.name;

        const std::vector<game::Enemy*> enemies = run.world().FindObjectsOfType<game::Enemy>(true);
        // Fatal on a mismatch, because the loop below pairs enemy i with spawn point i. That
        // pairing also relies on enemies being found in the order of the level's spawn points.
        ASSERT_EQ(enemies.size(), level.Enemies.size()) << "one per template, whatever the kill target";
        for (size_t i = 0; i < enemies.size(); ++i) {
            // Two scenes are loaded side by side, so the enemies' owner matters: they belong to
            // the gameplay scene, not the player's.
            EXPECT_EQ(enemies[i]->object().scene()->name(), "GamePlay");
            EXPECT_LT(
                FlatDistance(enemies[i]->transform().position(), level.EnemiesSpawnPoints[i]->position()),
                0.3f);
            if (level.IsBiker) continue;  // a rider's agent is off: the bike carries him
            const auto* agent = enemies[i]->object().GetComponent<eng::NavAgent>();
            ASSERT_NE(agent, nullptr);
            EXPECT_TRUE(agent->isOnNavMesh()) << "spawned on the town's walkable mesh";
        }

        EXPECT_TRUE(run.controller().ObjectiveDialogue->activeInHierarchy());
        EXPECT_EQ(run.controller().ObjectiveDialogueText->text, level.ObjectiveText);
        for (const auto& traffic : run.controller().TraficSystem) {
            EXPECT_TRUE(traffic->activeSelf());
            EXPECT_EQ(log.Count(traffic->name), 1) << "each traffic object is logged by name";
        }
        EXPECT_EQ(log.Count("GamePlayScript: no intro cut-scene camera; the player starts at once"), 1);
    }
}

TEST(MissionSetUp, ALevelLessArenaPlacesThePlayerAndHasNoKillTarget) {
    for (int modeIndex : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(modeIndex));
        GameRun run;
        const eng::LogCapture& log = run.log();
        run.StartMission({.mode = modeIndex, .level = 5});  // a level index means nothing here
        const game::Modes& mode = run.controller().modes[static_cast<size_t>(modeIndex)];
        EXPECT_TRUE(mode.ModeObj->activeInHierarchy());
        EXPECT_EQ(run.player().transform().position(), mode.PlayerSpawnPoints->position());
        // A level's target counts down towards zero, so -1 keeps an arena apart from a level whose
        // enemies are all dead.
        EXPECT_EQ(run.controller().EnemiesTokill, -1);
        EXPECT_EQ(static_cast<int>(run.world().FindObjectsOfType<game::Enemy>(true).size()),
                  game::EnemyWaveSystemScript::I->AliveEnemies)
            << "its wave spawners bring the enemies, the controller none";
        EXPECT_FALSE(run.controller().ObjectiveDialogue->activeSelf());
        EXPECT_FALSE(log.Contains("cut-scene"));
        // Null although the player has been placed: the arena's marker is held by the mode itself,
        // in PlayerSpawnPoints.
        EXPECT_EQ(run.controller().GetPlayerSpawnPoint(), nullptr);
    }
}

TEST(MissionSetUp, StoredIndexesPastTheCatalogueFallBackWithoutTouchingTheStore) {
    struct Case {
        // A mode outside the table falls back to 0, whether it is 7 or -1, and a level goes to the
        // nearest end: 40 becomes 7 and -3 becomes 0. A valid level is kept when only the mode is
        // wrong, so 7/2 plays 0/2.
        int storedMode, storedLevel, playedMode, playedLevel;
    } cases[] = {{7, 2, 0, 2}, {0, 40, 0, 7}, {0, -3, 0, 0}, {-1, 1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedMode) + "/" + std::to_string(c.storedLevel));
        GameRun run;
        const eng::LogCapture& log = run.log();
        run.StartMission({.mode = c.storedMode, .level = c.storedLevel, .unlocked = 3});
        EXPECT_EQ(run.controller().SelectedMode, c.playedMode);
        EXPECT_EQ(run.controller().SelectedLevel, c.playedLevel);
        EXPECT_TRUE(log.Contains("GamePlayScript: stored Selected"));
        // The corrected indexes live in the controller alone; the stored mode, level and unlocked
        // index must read as they did before the start.
        EXPECT_EQ(run.prefs().GetInt("SelectedMode", 0), c.storedMode);
        EXPECT_EQ(run.StoredLevel(), c.storedLevel);
        EXPECT_EQ(run.Unlocked(), 3);
    }
}

}  // namespace
