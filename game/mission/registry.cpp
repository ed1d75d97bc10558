/*
 * Ties the mission component classes to the text names the registry knows them by. One function
 * does it all, and a caller hands in the registry to fill. A new mission component needs both its
 * header included above and an Add line below.
 */
#include "engine/core/component_registry.h"
#include "game/mission/auto_disabler_script.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/custom_player_handler_scipt.h"
#include "game/mission/destroy_after_animation_played.h"
#include "game/mission/die_camera_script.h"
#include "game/mission/disable_text.h"
#include "game/mission/draw_gizmo_script.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/mission_compete_script.h"
#include "game/mission/mission_failed_script.h"
#include "game/mission/mission_failed_trigger.h"
#include "game/mission/pause_key_script.h"
#include "game/mission/pause_screen_script.h"
#include "game/mission/spawn_enemies_script.h"
#include "game/mission/start_cut_scene_camera_script.h"
#include "game/mission/tdm_time_handler_script.h"
#include "game/mission/ui_holder_script.h"

namespace game {

// Each string repeats its class name letter for letter, odd spellings such as
// CustomPlayerHandlerScipt and DisableTEXT included. The compiler doesn't compare the two, so
// renaming a class leaves its string as it was, and changing a string changes the name the
// registry holds.
void RegisterMissionComponents(eng::ComponentRegistry& registry) {
    registry.Add<CharactersHolderScript>("CharactersHolderScript");
    registry.Add<GamePlayScript>("GamePlayScript");
    registry.Add<UIHolderScript>("UIHolderScript");
    // The two result dialogs are added, but not their base ResultDialogScript: it has a pure
    // virtual method, so no object of it can be created.
    registry.Add<MissionCompeteScript>("MissionCompeteScript");
    registry.Add<MissionFailedScript>("MissionFailedScript");
    registry.Add<PauseScreenScript>("PauseScreenScript");
    registry.Add<PauseKeyScript>("PauseKeyScript");
    registry.Add<StartCutSceneCameraScript>("StartCutSceneCameraScript");
    registry.Add<DieCameraScript>("DieCameraScript");
    registry.Add<MissionFailedTrigger>("MissionFailedTrigger");
    registry.Add<DestroyAfterAnimationPlayed>("DestroyAfterAnimationPlayed");
    registry.Add<AutoDisablerScript>("AutoDisablerScript");
    registry.Add<DisableTEXT>("DisableTEXT");
    registry.Add<CustomPlayerHandlerScipt>("CustomPlayerHandlerScipt");
    registry.Add<DrawGizmoScript>("DrawGizmoScript");
    registry.Add<EnemyWaveSystemScript>("EnemyWaveSystemScript");
    registry.Add<TDMTimeHandlerScript>("TDMTimeHandlerScript");
    registry.Add<SpawnEnemiesScript>("SpawnEnemiesScript");
}

}  // namespace game
