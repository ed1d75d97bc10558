#pragma once

#include "engine/core/component.h"

namespace game {

// How a run has ended so far. The first result sequence started decides it for the whole run.
enum class RunResult { None, Complete, Failed };
const char* NameOf(RunResult result);

// Why a run failed, said on its result line so a lost fight reads apart from a stray shot.
enum class FailReason { Unknown, PlayerDied, CivilianShot, EnemyEscaped };
// "the player died", "a civilian was shot", "the enemy escaped"; "" when unknown.
const char* Describe(FailReason reason);

// Held by a result sequence for as long as it runs. A result counts from the moment its sequence
// starts, so a second trigger in the same run starts nothing. If the sequence's runner goes away
// during its first wait (the civilian or camera that ran it was removed), the sequence ends unpaid
// and the run is open again: it can't be left without any result.
class ResultClaim {
  public:
    // slot is the owner's record of the run's result.
    ResultClaim(eng::Component& owner, RunResult& slot, RunResult wanted);
    ~ResultClaim();
    ResultClaim(const ResultClaim&) = delete;
    ResultClaim& operator=(const ResultClaim&) = delete;

    bool held() const { return held_; }
    // After the first wait, when the result takes effect: false if the owner went meanwhile.
    bool Keep();

  private:
    eng::Ref<eng::Component> owner_;
    RunResult* slot_;
    RunResult wanted_;
    bool held_ = false;
    bool kept_ = false;
};

}  // namespace game
