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

void ClipTrack::Fields(FieldList& f) {
    f("path", path);
    f("keys", keys);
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
    if (!(clip.length > 0.0f) || !std::isfinite(clip.length))
        problems.push_back(p + "length: expected seconds > 0, found " + NumberText(clip.length));
    if (!std::isfinite(clip.speed))
        problems.push_back(p + "speed: expected a finite rate, found " + NumberText(clip.speed));
    const int wrap = static_cast<int>(clip.wrapMode);
    if (wrap < 0 || wrap >= static_cast<int>(EnumNames(WrapMode{}).size()))
        problems.push_back(p + "wrapMode: expected Once, Loop, PingPong or ClampForever, found " +
                           std::to_string(wrap));
}

void CheckKeys(const ClipTrack& track, std::string_view prefix, std::vector<std::string>& problems) {
    const std::string p(prefix);
    if (track.keys.empty()) problems.push_back(p + "keys: expected at least one key, found none");
    for (size_t i = 0; i < track.keys.size(); ++i) {
        const float t = track.keys[i].time;
        const std::string where = p + "keys[" + std::to_string(i) + "].time: ";
        if (!(t >= 0.0f) || !std::isfinite(t)) {
            problems.push_back(where + "expected seconds >= 0, found " + NumberText(t));
        } else if (i > 0 && !(t > track.keys[i - 1].time)) {
            problems.push_back(where + "expected a time after the previous key's " +
                               NumberText(track.keys[i - 1].time) + ", found " + NumberText(t));
        }
    }
}

double WrapTime(WrapMode mode, double time, double length) {
    switch (mode) {
        case WrapMode::Loop: {
            const double t = std::fmod(time, length);
            return t < 0 ? t + length : t;
        }
        case WrapMode::PingPong: {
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
        times_.push_back(k.time);
        poses_.push_back({k.position, Euler(k.rotation)});
    }
}

Pose KeyCurve::Sample(double time) const {
    if (poses_.empty()) return {};
    const auto next = std::upper_bound(times_.begin(), times_.end(), time);
    if (next == times_.begin()) return poses_.front();
    if (next == times_.end()) return poses_.back();
    const size_t i = static_cast<size_t>(next - times_.begin());
    const double span = times_[i] - times_[i - 1];
    return Blend(poses_[i - 1], poses_[i], static_cast<float>((time - times_[i - 1]) / span));
}

}  // namespace eng
