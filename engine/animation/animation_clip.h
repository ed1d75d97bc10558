#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_list.h"
#include "engine/math/math.h"

namespace eng {

// What a clip does when its time runs past its length. Once stops (on the last pose);
// ClampForever holds the last pose and keeps playing.
enum class WrapMode { Once, Loop, PingPong, ClampForever };

inline std::span<const std::string_view> EnumNames(WrapMode) {
    static constexpr std::string_view kNames[] = {"Once", "Loop", "PingPong", "ClampForever"};
    return kNames;
}

// A pose of one transform relative to its parent.
struct ClipKey {
    float time = 0.0f;    // s, >= 0, ascending within a track
    Vec3 position{0.0f};  // m, local
    Vec3 rotation{0.0f};  // degrees, local Euler angles
    void Fields(FieldList& f);
};

// The opacity of the target's image (a hurt flash, a fading hint), 0 clear to 1 as drawn.
struct AlphaKey {
    float time = 0.0f;   // s, >= 0, ascending within a track
    float alpha = 1.0f;  // 0..1
    void Fields(FieldList& f);
};

// A track moves its target (keys), fades its image (alpha), or both; what it has no keys for it
// leaves alone.
struct ClipTrack {
    std::string path;  // child path from the player's object, "" = the object itself
    std::vector<ClipKey> keys;
    std::vector<AlphaKey> alpha;
    void Fields(FieldList& f);
};

// A named clip as content defines it.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  // s, > 0
    float speed = 1.0f;   // playback rate, finite; negative plays backwards
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipTrack> tracks;
    void Fields(FieldList& f);
};

// What makes a clip unplayable, and what makes a track's keys unusable, as
// "<prefix>field: expected ..., found ..." lines.
void CheckClip(const AnimationClip& clip, std::string_view prefix, std::vector<std::string>& problems);
void CheckKeys(const ClipTrack& track, std::string_view prefix, std::vector<std::string>& problems);

// Clip time as the wrap mode reads it, in [0, length].
double WrapTime(WrapMode mode, double time, double length);

struct Pose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

Pose Blend(const Pose& from, const Pose& to, float weight);

// A track's keys ready to sample: rotations are converted once, not every frame. Before the first
// key and after the last the end keys hold.
class KeyCurve {
  public:
    explicit KeyCurve(std::span<const ClipKey> keys);
    bool empty() const { return poses_.empty(); }
    Pose Sample(double time) const;

  private:
    std::vector<float> times_;
    std::vector<Pose> poses_;
};

// Alpha keys ready to sample, linear between keys, the end keys holding outside them.
class AlphaCurve {
  public:
    explicit AlphaCurve(std::span<const AlphaKey> keys);
    bool empty() const { return keys_.empty(); }
    float Sample(double time) const;

  private:
    std::vector<AlphaKey> keys_;
};

}  // namespace eng
