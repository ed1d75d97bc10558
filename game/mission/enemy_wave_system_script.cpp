#include "game/mission/enemy_wave_system_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"

namespace game {

void EnemyWaveSystemScript::Awake() {
    I = this;
    EnemiesLeft = TotalEnemies;
}

void EnemyWaveSystemScript::Fields(eng::FieldList& f) {
    f("EnemiesToSpawn", EnemiesToSpawn);
    f("TotalEnemies", TotalEnemies).Min(0);
    f("AliveEnemies", AliveEnemies);
    f("EnemiesLeft", EnemiesLeft);
    f.Message("OnEnemyDead", this, &EnemyWaveSystemScript::OnEnemyDead);
}

// Moves one wave out of EnemiesLeft. With 5 left and EnemiesToSpawn at 3, successive calls return
// 3, 2 and 0.
int EnemyWaveSystemScript::AmountOfEnemiesToSpawn() {
    int count = 0;
    while (EnemiesLeft > 0) {
        --EnemiesLeft;
        ++count;
        if (count >= EnemiesToSpawn) break;
    }
    return count;
}

void EnemyWaveSystemScript::OnEnemyDead() {
    eng::LogDebug("OnEnemyDead" + std::to_string(AliveEnemies) + std::to_string(EnemiesLeft) + " Name ;- " +
                  object().name);
    --AliveEnemies;
    if (AliveEnemies > 0) return;
    ++wavesCleared_;
    if (EnemiesLeft >= 1) {
        eng::LogDebug("SpawnEnemiesEvent");
        RequestWave();
        return;
    }
    EnemiesLeft = TotalEnemies;
    RequestWave();
}

void EnemyWaveSystemScript::SetTotalEnemies(int value) {
    TotalEnemies = value;
    EnemiesLeft = value;
}

bool EnemyWaveSystemScript::TakeUnansweredWave() {
    // Reading clears the flag, so one missed request yields one wave.
    const bool pending = unansweredWave_;
    unansweredWave_ = false;
    return pending;
}

void EnemyWaveSystemScript::RequestWave() {
    // With no spawner listening yet the request would be lost and the mode would stall for good.
    if (SpawnEnemiesEvent.Invoke() == 0) unansweredWave_ = true;
}

}  // namespace game
