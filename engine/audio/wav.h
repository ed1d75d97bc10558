#pragma once

#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"

namespace eng {

// RIFF WAVE files: PCM of 8, 16 or 24 bits, or 32-bit float; mono or stereo. Anything else, or a
// header that promises more than the bytes hold, gives null and a reason in `error`; nothing is
// read outside the bytes.
std::shared_ptr<const AudioClip> DecodeWav(std::span<const unsigned char> bytes, std::string& error);

}  // namespace eng
