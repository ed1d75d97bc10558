/*
 * Turns the component's fields and calls into mixer voices: a clip name is resolved through the
 * library, joined with the current volume, pitch, loop and mute, and played under a voice id.
 * main_ holds the main voice's id, 0 meaning none, and oneShots_ those of the overlapping sounds.
 * Setters store the new value first and then push fresh settings to these voices. Mixer and
 * library are looked up on the world at each use, so no pointer to them is kept.
 */
#include "engine/audio/audio_player.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/clip_library.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/problems.h"
#include "engine/core/world.h"

namespace eng {

namespace {
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 16.0f;

// NaN is tested first because std::clamp would hand it back unchanged; here it becomes silence,
// and in ClampPitch the normal rate.
float ClampVolume(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
float ClampPitch(float p) {
    return std::isnan(p) ? 1.0f : std::clamp(p, kMinPitch, kMaxPitch);
}
}  // namespace

void AudioPlayer::Fields(FieldList& f) {
    f("clip", clip_);
    f("loop", loop_);
    f("volume", volume_).Range(0, 1);
    f("pitch", pitch_).Min(0, exclusive).Max(kMaxPitch);
    f("playOnAwake", playOnAwake);
    f("mute", mute_);
}

void AudioPlayer::Awake() {
    if (ReportProblems()) ClampFields();
}

// Values that arrive through Fields bypass the setters, so the same clamps are applied to them
// here.
void AudioPlayer::ClampFields() {
    volume_ = ClampVolume(volume_);
    pitch_ = ClampPitch(pitch_);
}

void AudioPlayer::OnEnable() {
    if (playOnAwake && !clip_.empty()) Play();
}

void AudioPlayer::OnDisable() {
    Mixer* m = mixer();
    if (m == nullptr) return;
    m->Stop(main_);
    for (const OneShot& s : oneShots_) m->Stop(s.id);
    main_ = 0;
    oneShots_.clear();
}

Mixer* AudioPlayer::mixer() const {
    Mixer* m = world().GetService<Mixer>();
    if (m == nullptr && !saidNoMixer_) {
        saidNoMixer_ = true;
        LogWarning("AudioPlayer on '" + object().Path() + "': no Mixer on the world; nothing is heard");
    }
    return m;
}

ClipLibrary* AudioPlayer::library() const {
    ClipLibrary* l = world().GetService<ClipLibrary>();
    if (l == nullptr && !saidNoLibrary_) {
        saidNoLibrary_ = true;
        LogWarning("AudioPlayer on '" + object().Path() + "': no ClipLibrary on the world; playing silence");
    }
    return l;
}

std::shared_ptr<const AudioClip> AudioPlayer::Resolve(std::string_view name) const {
    ClipLibrary* l = library();
    return l == nullptr ? AudioClip::Silent() : l->Get(name);
}

// Mute sends volume 0 and leaves the voice running. The product isn't capped: volume 0.8 at scale
// 2 gives 1.6.
VoiceSettings AudioPlayer::Settings(float volumeScale, bool loop) const {
    return {mute_ ? 0.0f : volume_ * volumeScale, pitch_, loop};
}

void AudioPlayer::Play() {
    Mixer* m = mixer();
    if (m == nullptr) return;
    // The old voice goes first: once main_ is overwritten, nothing here could stop it.
    m->Stop(main_);
    main_ = m->Play(Resolve(clip_), Settings(1.0f, loop_));
}

void AudioPlayer::Stop() {
    if (Mixer* m = mixer()) m->Stop(main_);
    main_ = 0;
}

void AudioPlayer::Pause() {
    if (Mixer* m = mixer()) m->SetPaused(main_, true);
}

void AudioPlayer::UnPause() {
    if (Mixer* m = mixer()) m->SetPaused(main_, false);
}

bool AudioPlayer::isPlaying() const {
    // Testing main_ first means that a player with no main voice doesn't log the missing-mixer
    // warning.
    Mixer* m = main_ == 0 ? nullptr : mixer();
    return m != nullptr && m->IsPlaying(main_);
}

double AudioPlayer::time() const {
    Mixer* m = main_ == 0 ? nullptr : mixer();
    return m == nullptr ? 0.0 : m->Time(main_);
}

void AudioPlayer::PlayOneShot(std::string_view clipName, float volumeScale) {
    Mixer* m = mixer();
    if (m == nullptr) return;
    // Finished one-shots are dropped whenever a new one starts, which keeps the list short. Paused
    // ones stay, so OnDisable can still stop them.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !m->IsPlaying(s.id) && !m->IsPaused(s.id); });
    const float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    // The scale is kept beside the id so that PushSettings can work out the product again when the
    // player's volume changes.
    oneShots_.push_back({m->Play(Resolve(clipName), Settings(scale, false)), scale});
}

void AudioPlayer::SetClip(std::string_view name) {
    if (name == clip_) return;
    Stop();
    clip_ = std::string(name);
}

void AudioPlayer::PushSettings() {
    // Asks the world directly, not through mixer(), so changing a setting without a mixer logs
    // nothing.
    Mixer* m = world().GetService<Mixer>();
    if (m == nullptr) return;
    m->Change(main_, Settings(1.0f, loop_));
    for (const OneShot& s : oneShots_) m->Change(s.id, Settings(s.volumeScale, false));
}

void AudioPlayer::SetVolume(float volume) {
    volume_ = ClampVolume(volume);
    PushSettings();
}

void AudioPlayer::SetPitch(float pitch) {
    pitch_ = ClampPitch(pitch);
    PushSettings();
}

void AudioPlayer::SetLoop(bool loop) {
    loop_ = loop;
    PushSettings();
}

void AudioPlayer::SetMute(bool mute) {
    mute_ = mute;
    PushSettings();
}

}  // namespace eng
