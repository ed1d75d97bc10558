#include "game/mission/mission_failed_trigger.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/mission/game_play_script.h"

namespace game {

void MissionFailedTrigger::OnTriggerEnter(eng::Collider& other) {
    eng::SceneObject& entering = other.object();
    if (!entering.CompareTag("Enemy")) return;
    if (GamePlayScript::I) {
        Run(GamePlayScript::I->MissionFailed(0.0f, FailReason::EnemyEscaped));
    } else {
        eng::LogError("MissionFailedTrigger: no GamePlayScript; an enemy got through and nothing fails");
    }
    world().Destroy(&entering, kRemoveAfter);
}

}  // namespace game
