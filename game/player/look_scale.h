#pragma once

#include "game/progress/player_pref_manager.h"

namespace game {

// The player's look settings beside the stored look sensitivity they scale: turning and tilting
// apart, the aimed sensitivity, and an inverted tilt. Without a progress store, today's look.
struct LookScale {
    float yaw = 1;
    float pitch = 1;
    float aim = 1;
    bool invertY = false;

    static LookScale Stored() {
        if (!PlayerPrefManager::I) return {};
        const PlayerPrefManager& p = *PlayerPrefManager::I;
        return {p.LookYawScale(), p.LookPitchScale(), p.LookAimScale(), p.LookInvertY()};
    }
};

}  // namespace game
