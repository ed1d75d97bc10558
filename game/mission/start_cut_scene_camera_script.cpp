#include "game/mission/start_cut_scene_camera_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/game_play_script.h"
#include "game/opponents/enemy.h"
#include "game/session/scene_links.h"

namespace game {

eng::SceneObject* FindLiveEnemy(const eng::World& world) {
    for (Enemy* enemy : world.FindObjectsOfType<Enemy>())
        if (!enemy->IsDead) return &enemy->object();
    return nullptr;
}

void StartCutSceneCameraScript::Fields(eng::FieldList& f) {
    f("Target", Target);
    f("GoToPosition", GoToPosition);
    // A flight with no positive stop distance or speed never ends.
    f("StopDistance", StopDistance).Min(0, eng::exclusive).Unit("m");
    f("Speed", Speed).Min(0, eng::exclusive).Unit("1/s");
    f("offsets", offsets);
    f("StartFollowing", StartFollowing);
    f.Message("StartCamera", this, &StartCutSceneCameraScript::StartCamera);
}

// Called on the inactive camera by the mission controller.
void StartCutSceneCameraScript::StartCamera() {
    // Written as "not above 0" rather than "at most 0" so that a NaN from content is caught too.
    if (!(StopDistance > 0.0f) || !(Speed > 0.0f)) {
        eng::LogWarning("StartCutSceneCameraScript: StopDistance " + eng::NumberText(StopDistance) +
                        " and Speed " + eng::NumberText(Speed) + " must be above 0; flying with " +
                        eng::NumberText(StopDistance > 0.0f ? StopDistance : kFallbackStopDistance) +
                        " and " + eng::NumberText(Speed > 0.0f ? Speed : kFallbackSpeed));
        if (!(StopDistance > 0.0f)) StopDistance = kFallbackStopDistance;
        if (!(Speed > 0.0f)) Speed = kFallbackSpeed;
    }
    eng::SceneObject* enemy = FindLiveEnemy(world());
    if (enemy == nullptr) {
        eng::LogWarning("StartCutSceneCameraScript: no live enemy to fly to; the player starts at once");
        HandOver(nullptr);
        return;
    }
    object().SetActive(true);
    GoToPosition = &enemy->transform();
    // Without a controller, a Target already set in content stays in use.
    if (GamePlayScript::I) Target = GamePlayScript::I->GetPlayerSpawnPoint();
    Run(HoldThenFollow());
}

eng::Sequence StartCutSceneCameraScript::HoldThenFollow() {
    co_await eng::Wait(1.0f);
    StartFollowing = true;
}

void StartCutSceneCameraScript::Start() {
    if (Target) transform().SetPosition(Target->position() + offsets);
}

void StartCutSceneCameraScript::Update() {
    if (!Target || !GoToPosition) return;
    const eng::Vec3 goal = GoToPosition->position();
    transform().LookAt(goal);
    // At Speed 1 and a 0.02 s frame the camera covers 2% of the gap, so 10 m become 9.8 m. The
    // steps shrink with the gap, so the end is judged by StopDistance and not by arrival.
    if (StartFollowing)
        transform().SetPosition(eng::Lerp(transform().position(), goal, Speed * world().clock().deltaTime()));
    // Checked during the one-second hold as well: a camera that starts within StopDistance
    // finishes without flying.
    if (eng::Distance(transform().position(), goal) < StopDistance) Finish();
}

void StartCutSceneCameraScript::Finish() {
    // With both links cleared Update returns at once, so the flight can't finish twice.
    Target.Reset();
    GoToPosition.Reset();
    GamePlayScript* controller = GamePlayScript::I.get();
    // Searched again because the enemy flown to may have died meanwhile. In a mode without levels
    // null is passed and the player keeps its own facing.
    HandOver(controller != nullptr && controller->IsModeContainsLevel() ? FindLiveEnemy(world()) : nullptr);
    object().SetActive(false);
}

void StartCutSceneCameraScript::HandOver(eng::SceneObject* enemy) {
    CharactersHolderScript* holder = CharactersHolderScript::I.get();
    if (holder == nullptr) {
        eng::LogError(
            "StartCutSceneCameraScript: no CharactersHolderScript; there is no player to hand over to");
        return;
    }
    SetActiveIfSet(holder->PlayerParent, true);
    if (enemy != nullptr && holder->Player) {
        eng::Transform& player = holder->Player->transform();
        const eng::Vec3 at = enemy->transform().position();
        // The body turns about the vertical only; the pitch belongs to the camera pivot.
        player.LookAt(eng::Vec3(at.x, player.position().y, at.z));
    }
}

}  // namespace game
