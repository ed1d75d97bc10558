#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/mixer.h"
#include "engine/core/component.h"

namespace eng {

class ClipLibrary;

// Plays a named clip from the ClipLibrary through the Mixer, plus any number of one-shots on top.
// Everything here runs on the audio clock (real time): a clip that doesn't loop stops playing
// once its length / pitch of real time has passed, whatever the time scale.
//
// Stop, Pause and UnPause act on the main clip only; one-shots play out. Disabling or destroying
// the player silences everything it started. Volume, pitch and mute changes reach the voices that
// are playing.
class AudioPlayer : public Component {
  public:
    bool playOnAwake = true;  // plays the clip each time the player is enabled

    void Fields(FieldList& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();  // from the start, also when playing already
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    double time() const;  // s into the main clip; 0 when stopped
    // A one-shot with this player's volume (times volumeScale) and pitch. It doesn't touch the
    // main clip, and one-shots don't cut each other.
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);

    const std::string& clip() const { return clip_; }
    void SetClip(std::string_view name);  // stops the main clip if it was playing
    float volume() const { return volume_; }
    void SetVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);  // > 0
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);

  private:
    struct OneShot {
        VoiceId id;
        float volumeScale;
    };
    Mixer* mixer() const;
    ClipLibrary* library() const;
    std::shared_ptr<const AudioClip> Resolve(std::string_view name) const;
    VoiceSettings Settings(float volumeScale, bool loop) const;
    void PushSettings();
    void ClampFields();

    std::string clip_;
    bool loop_ = false;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;  // playback rate
    bool mute_ = false;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
    mutable bool saidNoMixer_ = false;
    mutable bool saidNoLibrary_ = false;
};

}  // namespace eng
