#pragma once

#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/scene_object.h"

namespace game {

// Objects the content checker reports when they are missing; at run time an empty one is
// skipped, so one forgotten banner can't stop a run from paying its result.
inline void SetActiveIfSet(const eng::Ref<eng::SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Scene changes from the mission's dialogs go through the loading overlay of the splash scene.
// Without one (the gameplay scene started on its own) a line names the caller and nothing loads.
void LoadGamePlayScene(std::string_view caller);
void LoadMainMenuScene(std::string_view caller);

}  // namespace game
