// The town's opponents as the missions set them up: each level's enemies take its behaviour,
// stop distance and target, marksmen shoot where the level lets them, the biker rides, and
// civilians walk the streets.
#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "game/opponents/bike_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/opponents/look_at_chest_and_object_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

// Lets the town run for some simulated seconds and compares where enemies, bike and civilians
// stand before and after. The first test takes both the expected settings and the expected
// movement from the level's data, the second follows one rider from the saddle to the mission
// result, and the third counts civilians who moved. Enemies searches the world afresh on each
// call, so comparing by index relies on the same order both times. FlatDistance ignores height, so
// only ground covered counts as walking.
float FlatDistance(eng::Vec3 a, eng::Vec3 b) {
    return glm::length(eng::Vec2(a.x - b.x, a.z - b.z));
}

std::vector<game::Enemy*> Enemies(GameRun& run) {
    return run.world().FindObjectsOfType<game::Enemy>(true);
}

TEST(OpponentsInTown, EachLevelConfiguresItsEnemiesAndOnlyArmsThoseItLetsShoot) {
    for (int levelIndex : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(levelIndex));
        GameRun run;
        run.StartMission({.mode = 0, .level = levelIndex});
        const game::Levels& level = run.controller().modes[0].levels[static_cast<size_t>(levelIndex)];
        std::vector<eng::Vec3> starts;
        for (game::Enemy* e : Enemies(run)) {
            EXPECT_EQ(e->behaviour, level.EnemyBehaviour);
            EXPECT_EQ(e->StopDistance, static_cast<float>(level.StopDistance));
            EXPECT_EQ(e->Target.get(), level.TargetToReach.get());
            auto* marksman = e->object().GetComponent<game::LookAtChestAndObjectScript>();
            // Checked in both directions: a level that may shoot needs the component, and
            // elsewhere it must be gone, not just disabled.
            ASSERT_EQ(marksman != nullptr, level.CanShoot) << "removed where the level may not shoot";
            if (marksman != nullptr) {
                EXPECT_TRUE(marksman->enabled());
                // The target is the fixed spawn marker, not the player. Nobody moves the player in
                // this test, so shots at the marker can still hurt him.
                EXPECT_EQ(marksman->Target.get(), level.PlayerSpawnPoint.get());
            }
            starts.push_back(e->transform().position());
        }
        run.Seconds(2);
        const auto enemies = Enemies(run);
        for (size_t i = 0; i < enemies.size(); ++i) {
            const bool walks = level.EnemyBehaviour != game::Enemy::Behaviour::StandIdle;
            // Works both ways: walkers must cover more than one unit in the two seconds, and idle
            // enemies must stay within it.
            EXPECT_EQ(FlatDistance(enemies[i]->transform().position(), starts[i]) > 1.0f, walks);
        }
        EXPECT_EQ(run.log().Contains("Applying Damage"), level.CanShoot)
            << "marksmen fire at the player's spot";
    }
}

TEST(OpponentsInTown, TheBikerRidesDownTheRoadUntilHeIsShotOff) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 4});
    ASSERT_EQ(Enemies(run).size(), 1u);
    game::Enemy& rider = *Enemies(run).front();
    EXPECT_FALSE(rider.enabled()) << "riding";
    EXPECT_TRUE(rider.rig.anim->GetBool("Bikeer"));
    // Mounting takes about half a second, so the parent is checked after a full one.
    run.Seconds(1);
    game::BikeScript* bike = run.world().FindObjectOfType<game::BikeScript>();
    ASSERT_NE(bike, nullptr);
    ASSERT_EQ(rider.transform().parent(), &bike->transform()) << "seated half a second in";
    const eng::Vec3 from = bike->transform().position();
    run.Seconds(2);
    EXPECT_GT(FlatDistance(bike->transform().position(), from), 3.0f) << "it drives";

    // What hit resolution does for a kill: the counter drops, then the enemy dies.
    --run.controller().EnemiesTokill;
    rider.Die();
    run.Frames(1);
    EXPECT_EQ(rider.transform().parent(), nullptr) << "thrown off";
    EXPECT_TRUE(bike->stopped());
    // The result does not come at the moment of the kill, so the test waits before reading it.
    run.Seconds(5.5);
    EXPECT_EQ(run.controller().result(), game::RunResult::Complete);
}

TEST(OpponentsInTown, CiviliansWalkTheStreetsFromTheirSpawnPoints) {
    GameRun run;
    run.StartMission({.mode = 0, .level = 0});
    const auto civilians = run.world().FindObjectsOfType<game::Civilians>();
    ASSERT_EQ(civilians.size(), 8u) << "one per spawn point";
    std::vector<eng::Vec3> starts;
    for (game::Civilians* c : civilians) {
        EXPECT_TRUE(c->rig.agent->isOnNavMesh()) << c->object().name << " in the streets";
        starts.push_back(c->transform().position());
    }
    run.Seconds(5);
    int walked = 0;
    for (size_t i = 0; i < civilians.size(); ++i)
        walked += FlatDistance(civilians[i]->transform().position(), starts[i]) > 1.0f;
    // Six of eight is enough, so up to two civilians who have covered one unit or less do not fail
    // the test.
    EXPECT_GE(walked, 6);
    EXPECT_EQ(run.controller().result(), game::RunResult::None) << "nobody hurt them";
}

}  // namespace
