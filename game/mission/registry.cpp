#include "engine/core/component_registry.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/mission_compete_script.h"
#include "game/mission/mission_failed_script.h"
#include "game/mission/pause_screen_script.h"
#include "game/mission/spawn_enemies_script.h"
#include "game/mission/tdm_time_handler_script.h"
#include "game/mission/ui_holder_script.h"

namespace game {

void RegisterMissionComponents(eng::ComponentRegistry& registry) {
    registry.Add<CharactersHolderScript>("CharactersHolderScript");
    registry.Add<GamePlayScript>("GamePlayScript");
    registry.Add<UIHolderScript>("UIHolderScript");
    registry.Add<MissionCompeteScript>("MissionCompeteScript");
    registry.Add<MissionFailedScript>("MissionFailedScript");
    registry.Add<PauseScreenScript>("PauseScreenScript");
    registry.Add<EnemyWaveSystemScript>("EnemyWaveSystemScript");
    registry.Add<TDMTimeHandlerScript>("TDMTimeHandlerScript");
    registry.Add<SpawnEnemiesScript>("SpawnEnemiesScript");
}

}  // namespace game
