#include "game/combat/damage.h"

#include "engine/core/scene_object.h"

namespace game {

void DealDamage(eng::SceneObject& struck, bulletinfo hit) {
    hit.struck = &struck;
    struck.SendMessageUpwards("Damage", hit, eng::SendOptions::DontRequireReceiver);
}

}  // namespace game
