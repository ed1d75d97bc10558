#pragma once

#include <cstdint>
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

// Raised whenever the same recipe would render different samples: rendered clips cached on disk
// under an older version are rendered again.
inline constexpr int kSynthVersion = 1;

// How many recipes were rendered in this process, on any thread: what shows that no sound is
// made during a frame once a scene is loaded.
std::int64_t SynthesizedClipCount();

}  // namespace eng
