#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

// Counts a level-less mode's enemies, alive and still to come in the current cycle, and asks the
// spawners for the next wave whenever a wave has been wiped out. The cycle never ends: when it is
// spent it refills at once. The newest wave system wins.
class EnemyWaveSystemScript : public eng::Component {
  public:
    static inline eng::Ref<EnemyWaveSystemScript> I;

    int EnemiesToSpawn = 0;  // largest wave one spawn request takes; 0 or less still takes one
    int TotalEnemies = 0;    // enemies in one cycle, >= 0
    int AliveEnemies = 0;    // spawned and not dead yet
    int EnemiesLeft = 0;     // of the current cycle, not spawned yet
    eng::Event<> SpawnEnemiesEvent;
    eng::Event<> WaveEnemiesAreFinished;  // declared for content; nothing raises it

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    int AmountOfEnemiesToSpawn();
    void EnemySpawned() { ++AliveEnemies; }
    void OnEnemyDead();
    void SetTotalEnemies(int value);

    // A spawner that has just subscribed asks whether a wave was requested while nobody listened
    // (the first wave wiped out within its first second); the first one to ask answers it.
    bool TakeUnansweredWave();

    // Waves wiped out since the wave system woke: what a spectator of the run counts.
    int WavesCleared() const { return wavesCleared_; }

  private:
    void RequestWave();

    bool unansweredWave_ = false;
    int wavesCleared_ = 0;
};

}  // namespace game
