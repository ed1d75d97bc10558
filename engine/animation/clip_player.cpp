/*
 * Plays one clip at a time on an object and its children by writing local positions, local
 * rotations and image alpha. Prepare builds the runtime states once, on the first lookup by name,
 * and resolves the targets and curves of the tracks. Play and CrossFade choose the current state,
 * Advance moves its time and Apply writes the sampled values. current_ points into states_, so
 * that list must not change after Prepare, and fadeFrom_ holds one starting pose per track of the
 * current state during a cross-fade.
 */
#include "engine/animation/clip_player.h"

#include <algorithm>

#include "engine/core/field_types.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Clip time sums float frame steps: 30 steps of 1/60 land a hair off 0.5, and 3000 steps of
// 1/6000 further still. The tolerance is far below any frame step the game takes.
constexpr double kTimeEpsilon = 1e-6;

std::string ClipPrefix(size_t i) {
    return "clips[" + std::to_string(i) + "].";
}
std::string TrackPrefix(size_t clip, size_t track) {
    return ClipPrefix(clip) + "tracks[" + std::to_string(track) + "].";
}
}  // namespace

void ClipPlayer::Fields(FieldList& f) {
    f("clips", clips);
    f("playAutomatically", playAutomatically);
    f("defaultClip", defaultClip);
}

void ClipPlayer::Validate(std::vector<std::string>& problems) const {
    for (size_t c = 0; c < clips.size(); ++c) {
        const AnimationClip& clip = clips[c];
        CheckClip(clip, ClipPrefix(c), problems);
        for (size_t k = 0; k < c; ++k)
            if (!clip.name.empty() && clips[k].name == clip.name)
                problems.push_back(ClipPrefix(c) + "name: expected a name no earlier clip has, found '" +
                                   clip.name + "' again");
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            CheckKeys(clip.tracks[t], TrackPrefix(c, t), problems);
            // Keys can be checked without an object, but finding a track's target needs one to
            // search from.
            if (!attached()) continue;
            const Transform* target = transform().Find(clip.tracks[t].path);
            if (target == nullptr)
                problems.push_back(TrackPrefix(c, t) + "path: expected a child of '" + object().name +
                                   "', found '" + clip.tracks[t].path + "'");
            else if (!clip.tracks[t].alpha.empty() && target->object().GetComponent<Image>() == nullptr)
                problems.push_back(TrackPrefix(c, t) + "alpha: expected an Image on '" +
                                   target->object().name + "' to fade, found none");
        }
    }
    const bool known = std::any_of(clips.begin(), clips.end(),
                                   [&](const AnimationClip& c) { return c.name == defaultClip; });
    if (!defaultClip.empty() && !known)
        problems.push_back("defaultClip: expected the name of one of the clips, found '" + defaultClip + "'");
}

void ClipPlayer::Prepare() {
    if (prepared_) return;
    prepared_ = true;
    const std::string who = "ClipPlayer on '" + object().Path() + "': ";
    states_.reserve(clips.size());
    for (size_t c = 0; c < clips.size(); ++c) {
        const AnimationClip& clip = clips[c];
        std::vector<std::string> problems;
        CheckClip(clip, ClipPrefix(c), problems);
        // Compared with the states built so far, so a clip that was itself skipped does not take
        // up its name.
        const bool duplicate = std::any_of(states_.begin(), states_.end(),
                                           [&](const ClipState& s) { return s.name_ == clip.name; });
        if (duplicate)
            problems.push_back(ClipPrefix(c) + "name: '" + clip.name + "' is taken by an earlier clip");
        if (!problems.empty()) {
            LogWarning(who + problems.front() + "; clip skipped");
            continue;
        }
        ClipState& state = states_.emplace_back();
        state.name_ = clip.name;
        state.length_ = clip.length;
        state.wrapMode_ = clip.wrapMode;
        state.speed = clip.speed;
        for (size_t t = 0; t < clip.tracks.size(); ++t) {
            const ClipTrack& track = clip.tracks[t];
            // problems is empty here, as a clip with any was skipped above. It is cleared after a
            // bad track, so one such track costs the clip nothing but itself.
            CheckKeys(track, TrackPrefix(c, t), problems);
            Transform* target = transform().Find(track.path);
            Image* image = target != nullptr ? target->object().GetComponent<Image>() : nullptr;
            if (target == nullptr)
                problems.push_back(TrackPrefix(c, t) + "path: no child '" + track.path + "'");
            else if (!track.alpha.empty() && image == nullptr)
                problems.push_back(TrackPrefix(c, t) + "alpha: no Image on '" + track.path + "' to fade");
            if (!problems.empty()) {
                LogWarning(who + problems.front() + "; track skipped");
                problems.clear();
                continue;
            }
            // The image handle is kept only for tracks with alpha keys. An empty AlphaCurve
            // samples 1, so with the handle set, a track that just moves an image would also make
            // it opaque.
            state.tracks_.push_back({Ref<Transform>(target), KeyCurve(track.keys),
                                     track.alpha.empty() ? Ref<Image>() : Ref<Image>(image),
                                     AlphaCurve(track.alpha)});
        }
    }
}

void ClipPlayer::Start() {
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

ClipState* ClipPlayer::State(std::string_view name) {
    Prepare();
    for (ClipState& s : states_)
        if (s.name_ == name) return &s;
    warn_(name, "ClipPlayer on '" + object().Path() + "': no playable clip '" + std::string(name) + "'");
    return nullptr;
}

void ClipPlayer::Restart(ClipState& state) {
    // Backwards playback starts at the end: with length 2 and speed -1 the time runs from 2 down
    // to 0.
    state.time = state.speed < 0.0f ? state.length_ : 0.0;
    current_ = &state;
}

void ClipPlayer::Play(std::string_view name) {
    ClipState* state = State(name);
    if (state == nullptr) return;
    Restart(*state);
    // Drops a cross-fade in progress, whose poses were taken for the tracks of whichever clip it
    // was fading to.
    fadeFrom_.clear();
}

void ClipPlayer::CrossFade(std::string_view name, float fadeLength) {
    ClipState* state = State(name);
    if (state == nullptr) return;
    // Fading to the clip already playing keeps its time; just the blend starts anew.
    if (current_ != state) Restart(*state);
    fadeFrom_.clear();
    // Poses are read from the transforms as they stand, so a fade begun during another one starts
    // from the half-blended pose without a jump. A lost target still gets an entry, because Apply
    // looks up fadeFrom_ by track index.
    for (const ClipState::Track& track : state->tracks_) {
        const Transform* t = track.target.get();
        fadeFrom_.push_back(t == nullptr ? Pose{} : Pose{t->localPosition, t->localRotation});
    }
    fadeLength_ = std::max(0.0f, fadeLength);
    fadeElapsed_ = 0.0;
}

void ClipPlayer::Stop() {
    // Only the time goes back to the start; the transforms and images keep what was last written
    // to them.
    if (current_ != nullptr) current_->time = 0.0;
    current_ = nullptr;
    fadeFrom_.clear();
}

void ClipPlayer::Stop(std::string_view name) {
    // Compares the name directly instead of through State, so stopping an unknown clip logs
    // nothing.
    if (current_ != nullptr && current_->name_ == name) Stop();
}

bool ClipPlayer::IsPlaying(std::string_view name) {
    ClipState* state = State(name);
    return state != nullptr && state == current_;
}

void ClipPlayer::Advance(float deltaTime) {
    if (current_ == nullptr) return;
    ClipState& s = *current_;
    s.time += static_cast<double>(deltaTime) * s.speed;
    bool finished = false;
    if (s.wrapMode_ == WrapMode::Once) {
        // The tolerance ends the clip in the step meant to reach its end even when the summed
        // steps fall just short, and the time is then set to the exact end. Speed 0 meets neither
        // test, so such a clip holds its pose and still counts as playing.
        if (s.speed > 0.0f && s.time + kTimeEpsilon >= s.length_) {
            s.time = s.length_;
            finished = true;
        } else if (s.speed < 0.0f && s.time - kTimeEpsilon <= 0.0) {
            s.time = 0.0;
            finished = true;
        }
    }
    // The fade runs on frame time, not on the clip's speed, so a fast or backwards clip fades in
    // just as long.
    fadeElapsed_ += deltaTime;
    Apply(s);
    // Done after Apply, so the end pose is written before the clip is let go.
    if (finished) {
        current_ = nullptr;
        fadeFrom_.clear();
    }
}

void ClipPlayer::Apply(ClipState& state) {
    const double t = WrapTime(state.wrapMode_, state.time, state.length_);
    const bool fading = !fadeFrom_.empty();
    // In a fade of 0.4 s, 0.1 s in gives weight 0.25, a quarter of the way from the stored pose to
    // the clip's. A fade length of 0 gives weight 1 at once.
    const float weight =
        fading && fadeLength_ > 0.0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeLength_)) : 1.0f;
    for (size_t i = 0; i < state.tracks_.size(); ++i) {
        const ClipState::Track& track = state.tracks_[i];
        // Alpha takes no part in the blend and is written at its sampled value. It comes before
        // the check for an empty curve, so a track with alpha keys alone still fades its image.
        if (Image* image = track.image.get()) image->color.a = track.alpha.Sample(t);
        Transform* target = track.target.get();
        if (target == nullptr || track.curve.empty()) continue;
        Pose pose = track.curve.Sample(t);
        if (fading) pose = Blend(fadeFrom_[i], pose, weight);
        target->localPosition = pose.position;
        target->localRotation = pose.rotation;
    }
    // At full weight the stored poses are no longer needed, and later frames skip the blend.
    // Clearing has to wait until here because the loop above indexes them.
    if (weight >= 1.0f) fadeFrom_.clear();
}

}  // namespace eng
