#include "game/mission/spawn_enemies_script.h"

#include <algorithm>
#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/opponents/enemy.h"

namespace game {

void SpawnEnemiesScript::Fields(eng::FieldList& f) {
    f("EnemiesObjects", EnemiesObjects);
    f("SpawnPoints", SpawnPoints);
    f("PlayerPoint", PlayerPoint).Required();
    f.Message("SpawnEnemies", this, &SpawnEnemiesScript::SpawnEnemies);
}

void SpawnEnemiesScript::Validate(std::vector<std::string>& problems) const {
    if (EnemiesObjects.empty())
        problems.push_back("EnemiesObjects: expected at least 1 template, found none");
    if (SpawnPoints.size() < 2)
        problems.push_back("SpawnPoints: expected at least 2 (index 0 is never used), found " +
                           std::to_string(SpawnPoints.size()));
}

void SpawnEnemiesScript::Start() {
    // Any wave may draw all its enemies from one template.
    const EnemyWaveSystemScript* waves = EnemyWaveSystemScript::I.get();
    const int wave = waves != nullptr ? std::max(waves->EnemiesToSpawn, 1) : 1;
    for (const eng::Ref<eng::SceneObject>& original : EnemiesObjects)
        if (original) stock_.Keep(*original, wave);
    SpawnEnemies();
}

void SpawnEnemiesScript::OnEnable() {
    Run(SubscribeLater());
}

eng::Sequence SpawnEnemiesScript::SubscribeLater() {
    co_await eng::Wait(kSubscribeDelay);
    // Checked after the wait: a mode without a wave system never subscribes, and a second pending
    // sequence can't add the handler twice.
    if (!EnemyWaveSystemScript::I || subscribed_) co_return;
    EnemyWaveSystemScript::I->SpawnEnemiesEvent.Add(this, &SpawnEnemiesScript::SpawnEnemies);
    subscribed_ = true;
    // A wave announced before the Add above could not reach this handler, so it is picked up here.
    if (EnemyWaveSystemScript::I->TakeUnansweredWave()) SpawnEnemies();
}

void SpawnEnemiesScript::OnDisable() {
    // Disabled before the delay ran out, there is nothing to remove.
    if (!subscribed_) return;
    if (EnemyWaveSystemScript::I)
        EnemyWaveSystemScript::I->SpawnEnemiesEvent.Remove(this, &SpawnEnemiesScript::SpawnEnemies);
    subscribed_ = false;
}

void SpawnEnemiesScript::SpawnEnemies() {
    EnemyWaveSystemScript* waves = EnemyWaveSystemScript::I.get();
    if (waves == nullptr) {
        eng::LogWarning("SpawnEnemiesScript on " + object().name +
                        ": no wave system in this mode; nothing spawned");
        return;
    }
    // Unusable content spawns nothing and takes nothing from the cycle, rather than indexing past
    // the arrays; the checker names the fault.
    if (EnemiesObjects.empty() || SpawnPoints.size() < 2) {
        ReportProblems();
        return;
    }
    const int count = waves->AmountOfEnemiesToSpawn();
    eng::Rng& rng = world().rng();
    for (int i = 0; i < count; ++i) {
        const eng::Ref<eng::SceneObject>& original =
            EnemiesObjects[static_cast<std::size_t>(rng.Range(0, static_cast<int>(EnemiesObjects.size())))];
        const eng::Ref<eng::Transform>& point =
            SpawnPoints[static_cast<std::size_t>(rng.Range(1, static_cast<int>(SpawnPoints.size())))];
        if (!original || !point) {
            eng::LogWarning("SpawnEnemiesScript on " + object().name +
                            ": a template or spawn point is missing");
            continue;
        }
        eng::SceneObject& copy =
            stock_.Spawn(*original, point->position(), eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(true);
        if (Enemy* enemy = copy.GetComponent<Enemy>()) {
            enemy->Target = PlayerPoint;
            enemy->StopDistance = kStopDistance;
            enemy->behaviour = Enemy::Behaviour::RunAway;
        }
        waves->EnemySpawned();
    }
}

}  // namespace game
