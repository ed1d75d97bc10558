#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng {

class World;

using VoiceId = std::uint64_t;  // 0 is no voice; ids are never reused

struct VoiceSettings {
    float volume = 1.0f;  // gain, 0..16 (players keep theirs in 0..1)
    float pitch = 1.0f;   // playback rate, 0..16; 2 plays an octave up in half the time
    bool loop = false;
};

// Mixes every playing voice into interleaved stereo floats at the output rate, resampling each
// clip by linear interpolation, with one global volume and the sum clamped to [-1, 1].
//
// Threads: Mix is what an audio device callback will pull from its own thread. Every public
// member takes the one mutex, so voices can be started and changed from the main thread at any
// time. Headless, the Audio phase pulls exactly the frames for the real time that passed (the
// fraction carries over), so voice positions and IsPlaying are the same with or without a device.
class Mixer {
  public:
    static constexpr int kDefaultRate = 48000;

    explicit Mixer(int outputRate = kDefaultRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Registers the service and the Audio phase. The mixer must outlive the world.
    void Install(World& world);
    // While a device pulls Mix itself, the Audio phase pulls nothing.
    void SetDeviceDriven(bool deviceDriven);

    // Out-of-range or NaN settings are brought into range (NaN volume is silence, NaN pitch is 1).
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void SetPaused(VoiceId voice, bool paused);
    void Change(VoiceId voice, const VoiceSettings& settings);
    // Started and not yet finished or stopped; a paused voice is not playing.
    bool IsPlaying(VoiceId voice) const;
    bool IsPaused(VoiceId voice) const;
    double Time(VoiceId voice) const;  // s into its clip; 0 once it is gone

    float volume() const;
    void SetVolume(float volume);  // 0..1
    int outputRate() const { return rate_; }
    std::int64_t framesMixed() const;
    int voiceCount() const;

    // Overwrites out[0 .. 2 * frames) with the next frames of the mix.
    void Mix(float* out, int frames);

  private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;  // in clip frames
        bool paused = false;
    };
    // Returns false once a voice that doesn't loop has run out.
    bool MixVoice(Voice& voice, float* out, int frames, float master) const;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void PullFor(double realTime);

    const int rate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    float volume_ = 1.0f;
    std::int64_t framesMixed_ = 0;
    // Main thread only: the headless pull.
    World* installedOn_ = nullptr;
    bool deviceDriven_ = false;
    double lastRealtime_ = 0.0;
    double owedFrames_ = 0.0;
    std::vector<float> scratch_;
};

}  // namespace eng
