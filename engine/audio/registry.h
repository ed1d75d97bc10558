#pragma once

#include "engine/core/component_registry.h"

namespace eng {

// AudioPlayer, by its content name.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace eng
