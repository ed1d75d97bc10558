#pragma once

#include "engine/core/component.h"
#include "game/progress/player_pref_manager.h"

namespace game {

// The player's look settings beside the stored look sensitivity they scale: turning and tilting
// apart, the aimed sensitivity, an inverted tilt, and the aim assist's slowing while the
// cross-hair passes over an enemy. The assist only ever scales the player's own input, so it can
// slow the view but never turn it. Without a progress store, today's look.
struct LookScale {
    float yaw = 1;
    float pitch = 1;
    float aim = 1;
    bool invertY = false;
    float assist = 1;  // times the input this frame

    static constexpr float kAssistLow = 0.7f, kAssistHigh = 0.45f;

    // For the look component on the player (its own object or a parent of the look camera).
    static LookScale For(const eng::Component& look);
};

}  // namespace game
