#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace eng {

// Renders a synth recipe (JSON, as in content/audio/) into a mono clip. A recipe is layers of
// tones or noise, each with its own start, duration, volume, envelope, pitch or sweep, optional
// low-pass and optionally a melody of notes; content/audio/README.md describes every key.
// Unknown keys and out-of-range values are errors (null, with the reason in `error`), so a typo
// never silently changes a sound.
std::shared_ptr<const AudioClip> SynthesizeRecipe(std::string_view json, std::string& error);

}  // namespace eng
