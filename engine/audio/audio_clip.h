#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace eng {

// Sound as float samples in [-1, 1], interleaved left/right when stereo. Never changed once
// made, so voices on the mixing thread share it without a lock.
class AudioClip {
  public:
    // Channels outside 1..2 and rates below 1 are raised or lowered into range; a ragged tail
    // (samples not filling a whole frame) is dropped.
    AudioClip(int channels, int sampleRate, std::vector<float> samples);

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    std::int64_t frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }
    double length() const { return static_cast<double>(frames()) / sampleRate_; }  // s
    const std::vector<float>& samples() const { return samples_; }
    float Sample(std::int64_t frame, int channel) const {
        return samples_[static_cast<size_t>(frame * channels_ + (channels_ == 2 ? channel : 0))];
    }

    // What a missing or broken clip plays: one silent frame, so it ends at once and loops quietly.
    static const std::shared_ptr<const AudioClip>& Silent();

  private:
    int channels_;
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace eng
