#include "game/mission/run_result.h"

#include <string>

#include "engine/core/log.h"

namespace game {

const char* NameOf(RunResult result) {
    switch (result) {
        case RunResult::Complete:
            return "MissionComplete";
        case RunResult::Failed:
            return "MissionFailed";
        case RunResult::None:
            break;
    }
    return "nothing";
}

const char* Describe(FailReason reason) {
    switch (reason) {
        case FailReason::PlayerDied:
            return "the player died";
        case FailReason::CivilianShot:
            return "a civilian was shot";
        case FailReason::EnemyEscaped:
            return "the enemy escaped";
        case FailReason::Unknown:
            break;
    }
    return "";
}

ResultClaim::ResultClaim(eng::Component& owner, RunResult& slot, RunResult wanted)
    : owner_(owner), slot_(&slot), wanted_(wanted) {
    // A refused claim leaves held_ false, so its destructor won't clear the result that came
    // first.
    if (slot != RunResult::None) {
        eng::LogInfo(std::string(owner.TypeName()) + ": " + NameOf(wanted) +
                     " ignored; this run already ended in " + NameOf(slot));
        return;
    }
    slot = wanted;
    held_ = true;
}

ResultClaim::~ResultClaim() {
    // slot_ points into the owner, so it must not be written once the owner is gone.
    if (!held_ || kept_ || !owner_) return;
    *slot_ = RunResult::None;
    eng::LogWarning(std::string(owner_->TypeName()) + ": " + NameOf(wanted_) +
                    " stopped before it paid (its runner went away); the run has no result yet");
}

bool ResultClaim::Keep() {
    kept_ = true;
    return static_cast<bool>(owner_);
}

}  // namespace game
