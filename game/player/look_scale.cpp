#include "game/player/look_scale.h"

#include "game/player/raycastfire.h"

namespace game {

LookScale LookScale::For(const eng::Component& look) {
    if (!PlayerPrefManager::I) return {};
    const PlayerPrefManager& p = *PlayerPrefManager::I;
    LookScale s{p.LookYawScale(), p.LookPitchScale(), p.LookAimScale(), p.LookInvertY(), 1.0f};
    const int level = p.AimAssist();
    if (level <= 0) return s;
    // The body carries the look camera below it; the pitch pivot may carry it itself.
    const eng::Transform* root = &look.transform();
    while (root->parent() != nullptr) root = root->parent();
    const raycastfire* firer = root->object().GetComponentInChildren<raycastfire>();
    if (firer != nullptr && firer->onEnemy) s.assist = level >= 2 ? kAssistHigh : kAssistLow;
    return s;
}

}  // namespace game
