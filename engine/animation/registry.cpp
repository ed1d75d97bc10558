/*
 * Hands the registry two component types, each under a string equal to its class name.
 */
#include "engine/animation/registry.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"

namespace eng {

void RegisterAnimationComponents(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<ClipPlayer>("ClipPlayer");
}

}  // namespace eng
