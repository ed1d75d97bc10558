/*
 * Tracks the one player inside the trigger and, each Update, writes the ladder anchor, facing and
 * climb axis into that playercontroller, which does the actual climbing. Exit and disable both
 * clear climbladder before dropping the reference.
 */
#include "game/player/ladder_volume.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "game/player/playercontroller.h"

namespace game {

void LadderVolume::Fields(eng::FieldList&) {}

void LadderVolume::Guide(playercontroller& player) const {
    const eng::Vec3 axis = transform().up();
    const eng::Vec3 base = transform().position();
    // Projects the player onto the axis: 3 m up an upright ladder gives 3.
    const float along = glm::dot(player.transform().position() - base, axis);
    player.ladderposition = base + axis * along;
    player.ladderforward = transform().forward();
    player.climbdirection = axis;
}

void LadderVolume::Update() {
    if (climber_) Guide(*climber_);
}

void LadderVolume::OnTriggerEnter(eng::Collider& other) {
    auto* player = other.object().GetComponent<playercontroller>();
    if (player == nullptr) return;
    climber_ = player;
    player->climbladder = true;
    Guide(*player);
}

void LadderVolume::OnTriggerExit(eng::Collider& other) {
    auto* player = other.object().GetComponent<playercontroller>();
    // Only the tracked climber's exit ends the climb.
    if (player == nullptr || player != climber_.get()) return;
    player->climbladder = false;
    climber_.Reset();
}

void LadderVolume::OnDisable() {
    if (climber_) climber_->climbladder = false;
    climber_.Reset();
}

}  // namespace game
