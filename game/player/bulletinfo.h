#pragma once

#include "engine/core/ref.h"

namespace eng {
class SceneObject;
}  // namespace eng

namespace game {

// The damage record that travels by value with the "Damage" message, from enemy bullets (and
// anything else that hurts) to the player's receiver.
struct bulletinfo {
    float damage = 0;                      // hit points to subtract
    eng::Ref<eng::SceneObject> HitingOBJ;  // what the damage came from; may be empty
};

}  // namespace game
