#pragma once

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

// Keeps the object's whole hierarchy across scene loads. The advertising components sit together
// under one root in the splash scene, and each of them asks for this when it is created; the
// first one moves the root, the others find it kept already.
inline void KeepRootAcrossScenes(eng::SceneObject& object) {
    eng::SceneObject& root = object.transform().root().object();
    if (root.scene() != &object.world().persistentScene()) root.KeepAcrossScenes();
}

}  // namespace game
