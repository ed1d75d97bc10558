#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class Mixer;

// The sound card pulling the engine mixer: 48 kHz (the mixer's rate) interleaved stereo float,
// from SDL's audio thread. A machine without a sound card gets SDL's silent "dummy" device
// instead (one log line), which pulls at the same pace, so the mixer's voices and times run
// exactly as they would with sound. While it is open the mixer is device driven.
class AudioDevice {
  public:
    // Null, logged, only when not even the dummy device opens; the mixer then stays frame driven.
    static std::unique_ptr<AudioDevice> Open(Mixer& mixer);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    const std::string& driver() const { return driver_; }

  private:
    AudioDevice(Mixer& mixer, std::uint32_t device, std::string driver);

    Mixer* mixer_;
    std::uint32_t device_;
    std::string driver_;
};

}  // namespace eng
