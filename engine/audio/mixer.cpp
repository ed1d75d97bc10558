#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace eng {

namespace {
// Positions sum a resampling step per frame; this keeps a clip that ends on a block boundary
// from lingering one block longer because of the sum's last bit.
constexpr double kPositionEpsilon = 1e-6;
constexpr float kMaxGain = 16.0f;
constexpr double kSampleTolerance = 1e-4;  // of an output frame: 2 ns at 48 kHz

float Sane(float v, float lo, float hi, float nan) {
    return std::isnan(v) ? nan : std::clamp(v, lo, hi);
}

VoiceSettings Sanitized(VoiceSettings s) {
    s.volume = Sane(s.volume, 0.0f, kMaxGain, 0.0f);
    s.pitch = Sane(s.pitch, 0.0f, kMaxGain, 1.0f);
    return s;
}
}  // namespace

Mixer::Mixer(int outputRate) : rate_(std::max(1, outputRate)) {}

void Mixer::Install(World& world) {
    if (installedOn_ == &world) return;
    installedOn_ = &world;
    lastRealtime_ = world.clock().realtime();
    world.SetService<Mixer>(this);
    world.AddSystem(FramePhase::Audio, [this](World& w) { PullFor(w.clock().realtime()); });
}

void Mixer::SetDeviceDriven(bool deviceDriven) {
    deviceDriven_ = deviceDriven;
}

void Mixer::PullFor(double realTime) {
    // The double real clock rather than the float frame delta, so an hour of 1/60 s frames is an
    // hour of samples to the frame; a hitch is capped as the clock caps it.
    const double elapsed = std::min(realTime - lastRealtime_, static_cast<double>(Clock::kMaximumDeltaTime));
    lastRealtime_ = realTime;
    if (deviceDriven_ || !(elapsed > 0.0)) return;
    // A frame step that is a whole number of samples (1/60 s at 48 kHz is 800) counts as exactly
    // that many: the clock's running sum blurs its last bits, and an hour of them adds up.
    double owed = elapsed * rate_;
    if (std::abs(owed - std::round(owed)) < kSampleTolerance) owed = std::round(owed);
    owedFrames_ += owed;
    const auto frames = static_cast<int>(std::floor(owedFrames_ + kSampleTolerance));
    owedFrames_ -= frames;
    if (frames <= 0) return;
    scratch_.resize(static_cast<size_t>(frames) * 2);
    Mix(scratch_.data(), frames);
}

Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const {
    for (const Voice& v : voices_)
        if (v.id == id) return &v;
    return nullptr;
}

VoiceId Mixer::Play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->frames() == 0) clip = AudioClip::Silent();
    std::lock_guard lock(mutex_);
    voices_.push_back({nextId_, std::move(clip), Sanitized(settings)});
    return nextId_++;
}

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->paused = paused;
}

void Mixer::Change(VoiceId voice, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->settings = Sanitized(settings);
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v != nullptr && !v->paused;
}

bool Mixer::IsPaused(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v != nullptr && v->paused;
}

double Mixer::Time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    return v == nullptr ? 0.0 : v->position / v->clip->sampleRate();
}

float Mixer::volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void Mixer::SetVolume(float volume) {
    std::lock_guard lock(mutex_);
    volume_ = Sane(volume, 0.0f, 1.0f, volume_);
}

std::int64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return framesMixed_;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

void Mixer::Mix(float* out, int frames) {
    frames = std::max(0, frames);
    std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](Voice& v) { return !v.paused && !MixVoice(v, out, frames, volume_); });
    for (float* s = out; s != out + 2 * static_cast<size_t>(frames); ++s) *s = std::clamp(*s, -1.0f, 1.0f);
    framesMixed_ += frames;
}

bool Mixer::MixVoice(Voice& v, float* out, int frames, float master) const {
    const AudioClip& clip = *v.clip;
    const std::int64_t length = clip.frames();
    const double step = static_cast<double>(clip.sampleRate()) / rate_ * v.settings.pitch;
    const float gain = v.settings.volume * master;
    for (int i = 0; i < frames; ++i) {
        const auto at = static_cast<std::int64_t>(v.position);
        const auto frac = static_cast<float>(v.position - static_cast<double>(at));
        // The sample after the last is the first when looping, the last itself when not.
        const std::int64_t next = at + 1 < length ? at + 1 : (v.settings.loop ? 0 : at);
        for (int c = 0; c < 2; ++c) {
            const float a = clip.Sample(at, c);
            out[2 * i + c] += (a + (clip.Sample(next, c) - a) * frac) * gain;
        }
        v.position += step;
        if (v.position + kPositionEpsilon >= static_cast<double>(length)) {
            if (!v.settings.loop) return false;
            v.position = std::fmod(v.position, static_cast<double>(length));
            if (v.position + kPositionEpsilon >= static_cast<double>(length)) v.position = 0.0;
        }
    }
    return true;
}

}  // namespace eng
