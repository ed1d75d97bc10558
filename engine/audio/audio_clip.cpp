/*
 * Brings constructor arguments into range, so that a clip holds whole frames, and owns the one
 * shared silent clip.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

namespace eng {

AudioClip::AudioClip(int channels, int sampleRate, std::vector<float> samples)
    : channels_(std::clamp(channels, 1, 2)),
      sampleRate_(std::max(1, sampleRate)),
      samples_(std::move(samples)) {
    // Stereo cuts 7 samples to 6; mono keeps all.
    samples_.resize(samples_.size() - samples_.size() % static_cast<size_t>(channels_));
}

const std::shared_ptr<const AudioClip>& AudioClip::Silent() {
    static const std::shared_ptr<const AudioClip> silent =
        std::make_shared<const AudioClip>(1, 48000, std::vector<float>(1, 0.0f));
    return silent;
}

}  // namespace eng
