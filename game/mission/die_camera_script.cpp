#include "game/mission/die_camera_script.h"

#include "engine/core/log.h"
#include "game/mission/game_play_script.h"

namespace game {

void DieCameraScript::Start() {
    if (!GamePlayScript::I) {
        eng::LogError("DieCameraScript: no GamePlayScript; the player's death fails nothing");
        return;
    }
    Run(GamePlayScript::I->MissionFailed(kFailDelay, FailReason::PlayerDied));
}

}  // namespace game
