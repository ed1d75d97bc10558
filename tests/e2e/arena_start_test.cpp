// The wave and timed arenas as a player starts them: facing open ground, with every spawn point
// of the arena's enemies well beyond the distance they shoot from, so the first seconds are the
// player's to look around.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/physics_world.h"
#include "game/mission/spawn_enemies_script.h"
#include "tests/e2e/game_run.h"

namespace {

// Spawned enemies stop and shoot from this far; the start keeps a margin beyond it.
constexpr float kClearOfStart = game::SpawnEnemiesScript::kStopDistance + 10.0f;
constexpr float kOpenAhead = 15.0f;  // m of open ground in front of the player's eyes

TEST(ArenaStart, ThePlayerFacesOpenGroundAndNoEnemySpawnsWithinReach) {
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode == 1 ? "wave arena" : "timed arena");
        test::GameRun run;
        run.StartMission({.mode = mode});
        run.Frames(2);
        const game::SpawnEnemiesScript* spawner = run.world().FindObjectOfType<game::SpawnEnemiesScript>();
        ASSERT_NE(spawner, nullptr);
        const eng::Vec3 start = spawner->PlayerPoint->position();
        for (size_t i = 1; i < spawner->SpawnPoints.size(); ++i) {
            const eng::Vec3 p = spawner->SpawnPoints[i]->position();
            EXPECT_GE(glm::distance(eng::Vec2(p.x, p.z), eng::Vec2(start.x, start.z)), kClearOfStart)
                << spawner->SpawnPoints[i]->object().Path();
        }
        const eng::Transform& player = run.player().transform();
        const eng::Vec3 eye = player.position() + eng::Vec3(0.0f, 1.5f, 0.0f);
        for (const float turn : {-20.0f, 0.0f, 20.0f}) {  // the view's width, not one line
            const eng::Vec3 ahead =
                glm::angleAxis(glm::radians(turn), eng::Vec3(0.0f, 1.0f, 0.0f)) * player.forward();
            eng::RaycastHit hit;
            const bool blocked = run.world().GetService<eng::PhysicsWorld>()->Raycast(
                {eye, glm::normalize(eng::Vec3(ahead.x, 0.0f, ahead.z))}, kOpenAhead, hit, 1u);
            EXPECT_FALSE(blocked) << "at " << turn << " degrees a wall " << hit.distance << " m ahead: "
                                  << (hit.object ? hit.object->Path() : std::string());
        }
    }
}

}  // namespace
