// A sound file as the clip library reads it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto clip = eng::DecodeWav(std::span<const unsigned char>(data, size), error);
    if (clip == nullptr) return 0;
    // What the mixer relies on: whole frames of one or two channels at a real rate.
    if ((clip->channels() != 1 && clip->channels() != 2) || clip->sampleRate() <= 0 ||
        clip->samples().size() % static_cast<std::size_t>(clip->channels()) != 0)
        __builtin_trap();
    return 0;
}
