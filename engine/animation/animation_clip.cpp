/*
 * Holds the data side of clips: the field lists for content, the checks that append problem lines,
 * and the maths that turns keys into a value at a given time. KeyCurve and AlphaCurve copy a
 * track's keys, and Sample expects a time already folded by WrapTime. The curves do not check
 * their keys: their binary search relies on the ascending times that CheckKeys asks for.
 */
#include "engine/animation/animation_clip.h"

#include "engine/core/problems.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/field_types.h"

namespace eng {

void ClipKey::Fields(FieldList& f) {
    f("time", time);
    f("position", position);
    f("rotation", rotation);
}

void AlphaKey::Fields(FieldList& f) {
    f("time", time).Min(0).Unit("s");
    f("alpha", alpha).Range(0, 1);
}

void ClipTrack::Fields(FieldList& f) {
    f("path", path);
    f("keys", keys);
    f("alpha", alpha);
}

void AnimationClip::Fields(FieldList& f) {
    f("name", name);
    f("length", length);
    f("speed", speed);
    f("wrapMode", wrapMode);
    f("tracks", tracks);
}

void CheckClip(const AnimationClip& clip, std::string_view prefix, std::vector<std::string>& problems) {
    const std::string p(prefix);
    if (clip.name.empty()) problems.push_back(p + "name: expected a clip name, found nothing");
    // Zero has to be refused because the wrap modes use the length as the divisor of fmod, which
    // gives NaN for a zero divisor.
    if (!(clip.length > 0.0f) || !std::isfinite(clip.length))
        problems.push_back(p + "length: expected seconds > 0, found " + NumberText(clip.length));
    if (!std::isfinite(clip.speed))
        problems.push_back(p + "speed: expected a finite rate, found " + NumberText(clip.speed));
    // The upper bound comes from the name table, so the table and the enum must keep the same
    // order and size.
    const int wrap = static_cast<int>(clip.wrapMode);
    if (wrap < 0 || wrap >= static_cast<int>(EnumNames(WrapMode{}).size()))
        problems.push_back(p + "wrapMode: expected Once, Loop, PingPong or ClampForever, found " +
                           std::to_string(wrap));
}

namespace {
template <class K>
void CheckTimes(const std::vector<K>& keys, const std::string& field, std::vector<std::string>& problems) {
    // Keys are compared with their direct predecessor, so times 0, 0.5, 0.5 report index 2. A NaN
    // time fails the first test and also makes the next key fail the second, as no number is
    // greater than NaN.
    for (size_t i = 0; i < keys.size(); ++i) {
        const float t = keys[i].time;
        const std::string where = field + "[" + std::to_string(i) + "].time: ";
        if (!(t >= 0.0f) || !std::isfinite(t)) {
            problems.push_back(where + "expected seconds >= 0, found " + NumberText(t));
        } else if (i > 0 && !(t > keys[i - 1].time)) {
            problems.push_back(where + "expected a time after the previous key's " +
                               NumberText(keys[i - 1].time) + ", found " + NumberText(t));
        }
    }
}
}  // namespace

void CheckKeys(const ClipTrack& track, std::string_view prefix, std::vector<std::string>& problems) {
    const std::string p(prefix);
    if (track.keys.empty() && track.alpha.empty())
        problems.push_back(p + "keys: expected at least one key or alpha key, found none");
    CheckTimes(track.keys, p + "keys", problems);
    CheckTimes(track.alpha, p + "alpha", problems);
}

double WrapTime(WrapMode mode, double time, double length) {
    switch (mode) {
        case WrapMode::Loop: {
            // fmod keeps the sign of the time, so backwards playback gives a negative remainder:
            // with length 2, time -0.5 becomes 1.5. A time of exactly 2 gives 0, the start and not
            // the end.
            const double t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
            // A full cycle is there and back, twice the length. With length 2, time 3 is on the
            // way back and reads 4 - 3 = 1; time -1 first becomes 3 and also reads 1.
            double t = std::fmod(time, 2.0 * length);
            if (t < 0) t += 2.0 * length;
            return t > length ? 2.0 * length - t : t;
        }
        case WrapMode::Once:
        case WrapMode::ClampForever:
            break;
    }
    return std::clamp(time, 0.0, length);
}

Pose Blend(const Pose& from, const Pose& to, float weight) {
    return {Lerp(from.position, to.position, weight), Slerp(from.rotation, to.rotation, weight)};
}

KeyCurve::KeyCurve(std::span<const ClipKey> keys) {
    for (const ClipKey& k : keys) {
        // The two lists grow together, so an index names the same key in both, as Sample relies
        // on.
        times_.push_back(k.time);
        poses_.push_back({k.position, Euler(k.rotation)});
    }
}

AlphaCurve::AlphaCurve(std::span<const AlphaKey> keys) : keys_(keys.begin(), keys.end()) {}

float AlphaCurve::Sample(double time) const {
    if (keys_.empty()) return 1.0f;
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](double t, const AlphaKey& k) { return t < k.time; });
    if (next == keys_.begin()) return std::clamp(keys_.front().alpha, 0.0f, 1.0f);
    if (next == keys_.end()) return std::clamp(keys_.back().alpha, 0.0f, 1.0f);
    const AlphaKey& a = *(next - 1);
    // For alpha 0 at 0 s and 1 at 2 s, time 0.5 gives w = 0.25 and alpha 0.25. The result is
    // clamped because CheckKeys looks at times and not at alpha values.
    const double w = (time - a.time) / (next->time - a.time);
    return std::clamp(static_cast<float>(a.alpha + (next->alpha - a.alpha) * w), 0.0f, 1.0f);
}

Pose KeyCurve::Sample(double time) const {
    if (poses_.empty()) return {};
    const auto next = std::upper_bound(times_.begin(), times_.end(), time);
    if (next == times_.begin()) return poses_.front();
    if (next == times_.end()) return poses_.back();
    // Both ends returned above, so i is at least 1. The span is above zero, because the left key
    // is at or before the sampled time and the right one is after it.
    const size_t i = static_cast<size_t>(next - times_.begin());
    const double span = times_[i] - times_[i - 1];
    return Blend(poses_[i - 1], poses_[i], static_cast<float>((time - times_[i - 1]) / span));
}

}  // namespace eng
