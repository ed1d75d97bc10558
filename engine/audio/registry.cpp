/*
 * Adds the AudioPlayer component type to a registry under its name.
 */
#include "engine/audio/registry.h"

#include "engine/audio/audio_player.h"

namespace eng {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Add<AudioPlayer>("AudioPlayer");
}

}  // namespace eng
