// The mode and level catalogue: switching a mode on, and the content faults the checker names.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/field_limits.h"
#include "game/mission/game_play_script.h"
#include "game/mission/modes.h"

namespace {

// Holds the scene objects that the mode data points at, plus builders for one level mode and one
// mode without levels. The spawn positions all differ, so a returned position shows which spawn
// point was used.
struct Catalogue : ::testing::Test {
    eng::World world;
    // The initialisers call Inactive, which needs the world, so the world has to stay declared
    // above them.
    eng::SceneObject& missions = Inactive("Missions");
    eng::SceneObject& level0 = Inactive("Level_1");
    eng::SceneObject& level1 = Inactive("Level_2");
    eng::SceneObject& arena = Inactive("Arena");
    eng::SceneObject& spawn0 = world.CreateObject("Spawn0");
    eng::SceneObject& spawn1 = world.CreateObject("Spawn1");
    eng::SceneObject& arenaSpawn = world.CreateObject("ArenaSpawn");
    eng::SceneObject& enemy = world.CreateObject("EnemyTemplate");

    Catalogue() {
        spawn0.transform().SetPosition({1, 0, 2});
        spawn1.transform().SetPosition({-4, 0, 9});
        arenaSpawn.transform().SetPosition({30, 0, -5});
    }

    eng::SceneObject& Inactive(const char* name) {
        eng::SceneObject& o = world.CreateObject(name);
        // Starting switched off means that an active object after the call was activated by the
        // code under test.
        o.SetActive(false);
        return o;
    }

    // Fills every field the checker looks at with a valid value: two enemies with two spawn
    // points, since one point per enemy is required. A test can then break one field and expect
    // one complaint.
    game::Levels Level(eng::SceneObject& obj, eng::SceneObject& spawn, int kills) {
        game::Levels l;
        l.PlayerSpawnPoint = &spawn.transform();
        l.LevelObj = &obj;
        l.EnemiesTokill = kills;
        l.Enemies = {&enemy, &enemy};
        l.EnemiesSpawnPoints = {&spawn0.transform(), &spawn1.transform()};
        l.TargetToReach = &spawn.transform();
        l.StopDistance = 10;
        return l;
    }
    game::Modes LevelMode() {
        game::Modes m;
        m.ModeObj = &missions;
        m.ContainsLevels = true;
        // The kill targets 3 and 5 differ, so the reported number also tells which level was
        // chosen.
        m.levels = {Level(level0, spawn0, 3), Level(level1, spawn1, 5)};
        return m;
    }
    // Leaves ContainsLevels and levels as they are by default; the spawn point comes from the mode
    // itself instead of from a level.
    game::Modes Arena() {
        game::Modes m;
        m.ModeObj = &arena;
        m.PlayerSpawnPoints = &arenaSpawn.transform();
        return m;
    }
};

TEST_F(Catalogue, ALevelModeSwitchesOnTheModeAndOneLevelAndReportsItsKillTarget) {
    game::Modes mode = LevelMode();
    int enemiesToKill = 0;
    // The level index counts from zero, so 1 picks Level_2, with its spawn at (-4, 0, 9) and 5
    // kills.
    EXPECT_EQ(mode.EnableThisMode(1, enemiesToKill), eng::Vec3(-4, 0, 9));
    EXPECT_EQ(enemiesToKill, 5);
    EXPECT_TRUE(missions.activeSelf());
    EXPECT_TRUE(level1.activeSelf());
    EXPECT_FALSE(level0.activeSelf());
}

TEST_F(Catalogue, ALevelLessModeIgnoresTheLevelAndHasNoKillTarget) {
    game::Modes mode = Arena();
    int enemiesToKill = 0;
    // 42 would be far out of range for a level list, yet the mode's own spawn point is returned
    // and the kill target becomes -1.
    EXPECT_EQ(mode.EnableThisMode(42, enemiesToKill), eng::Vec3(30, 0, -5));
    EXPECT_EQ(enemiesToKill, -1);
    EXPECT_TRUE(arena.activeSelf());
}

TEST_F(Catalogue, TheCheckerNamesEachContentFault) {
    struct Case {
        // The beginning of the expected message, including the path to the faulty field; the
        // checker may add more text after it.
        const char* problem;
        // Damages one thing in an otherwise valid script.
        std::function<void(game::GamePlayScript&)> spoil;
    } cases[] = {
        {"modes: expected at least one mode", [](game::GamePlayScript& g) { g.modes.clear(); }},
        {"modes[0].levels[1].EnemiesSpawnPoints: expected at least 2 points (one per enemy), found 1",
         [](game::GamePlayScript& g) { g.modes[0].levels[1].EnemiesSpawnPoints.pop_back(); }},
        {"modes[0].levels[0].Enemies[1]: expected an object",
         [](game::GamePlayScript& g) { g.modes[0].levels[0].Enemies[1].Reset(); }},
        {"modes[0].levels[0].Enemies: expected at least one enemy template",
         [](game::GamePlayScript& g) { g.modes[0].levels[0].Enemies.clear(); }},
        {"modes[0].levels[1].StopDistance: expected > 0, found 0",
         [](game::GamePlayScript& g) { g.modes[0].levels[1].StopDistance = 0; }},
        {"modes[0].levels[0].EnemiesTokill: expected >= 1, found 0",
         [](game::GamePlayScript& g) { g.modes[0].levels[0].EnemiesTokill = 0; }},
        {"modes[0].levels[0].PlayerSpawnPoint: expected a transform",
         [](game::GamePlayScript& g) { g.modes[0].levels[0].PlayerSpawnPoint.Reset(); }},
        {"modes[0].levels[0].TargetToReach: expected a transform for WalkTowardsTarget",
         [](game::GamePlayScript& g) {
             // The target is demanded for this behaviour, so the case sets the behaviour as well
             // as removing the target.
             g.modes[0].levels[0].EnemyBehaviour = game::Enemy::Behaviour::WalkTowardsTarget;
             g.modes[0].levels[0].TargetToReach.Reset();
         }},
        {"modes[0].levels: expected at least one level in a level mode",
         [](game::GamePlayScript& g) { g.modes[0].levels.clear(); }},
        {"modes[1].PlayerSpawnPoints: expected a transform",
         [](game::GamePlayScript& g) { g.modes[1].PlayerSpawnPoints.Reset(); }},
        {"modes[1].ModeObj: expected an object", [](game::GamePlayScript& g) { g.modes[1].ModeObj.Reset(); }},
        {"TraficSystem[0]: expected an object",
         [](game::GamePlayScript& g) { g.TraficSystem.emplace_back(); }},
    };
    eng::Text& objectiveText = world.CreateObject("Objective").AddComponent<eng::Text>();
    // Makes a script that passes the check. The level mode is modes[0] and the arena is modes[1],
    // and the paths in the table depend on that order.
    auto setUp = [&](game::GamePlayScript& g) {
        g.Env = &missions;
        g.ObjectiveDialogue = &missions;
        g.ObjectiveDialogueText = &objectiveText;
        g.modes = {LevelMode(), Arena()};
    };
    {
        // The undamaged script must give no problems; otherwise the single complaint expected in
        // each case below could come from the setup.
        game::GamePlayScript g;
        setUp(g);
        std::vector<std::string> problems;
        eng::CheckComponent(g, problems);
        // front() is evaluated only when the check fails, that is, when the list has an entry.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.problem);
        // A new script for each case, so one case's damage does not carry over to the next.
        game::GamePlayScript g;
        setUp(g);
        c.spoil(g);
        std::vector<std::string> problems;
        eng::CheckComponent(g, problems);
        // Exactly one problem, so a fault may not set off follow-up complaints. A failure here
        // ends the whole test, and the remaining cases do not run.
        ASSERT_EQ(problems.size(), 1u);
        // rfind with position 0 can match only at the start, so a result of 0 means the message
        // begins with the expected text.
        EXPECT_EQ(problems[0].rfind(c.problem, 0), 0u) << problems[0];
    }
}

}  // namespace
