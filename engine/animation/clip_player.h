#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_system.h"
#include "engine/core/problems.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"

namespace eng {

// The play head of one clip on a player.
class ClipState {
  public:
    float speed = 1.0f;  // playback rate; starts at the clip's, may be changed while playing
    double time = 0.0;   // s of clip time; a finished Once clip rests at its end until played again

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    double normalizedTime() const { return time / length_; }

  private:
    friend class ClipPlayer;
    struct Track {
        Ref<Transform> target;
        KeyCurve curve;
        Ref<Image> image;  // set when the track has alpha keys
        AlphaCurve alpha;
    };
    std::string name_;
    float length_ = 1.0f;
    WrapMode wrapMode_ = WrapMode::Once;
    std::vector<Track> tracks_;
};

// Named clips that move and turn the object's children by key frames, and fade their images. One
// clip plays at a time.
// Fire and reload cycles are timed by IsPlaying, so it is exact to the frame: a Once clip of
// length L at speed s plays in every frame whose accumulated clip time is below L and stops in
// the frame that reaches it (0.5 s at 60 frames a second is 30 frames, at any time scale).
//
// The clip list is read the first time the player is used; later edits to it are not seen.
class ClipPlayer : public AnimatedComponent {
  public:
    ClipPlayer() : AnimatedComponent(AnimationStage::Clips) {}

    std::vector<AnimationClip> clips;
    bool playAutomatically = true;  // plays defaultClip at Start
    std::string defaultClip;

    void Fields(FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;
    void Start() override;
    void Advance(float deltaTime) override;

    // Restarts the clip from its beginning (its end when its speed is negative) and stops the rest.
    void Play(std::string_view name);
    // Blends from the current pose to the clip over fadeLength seconds of scaled time. The clip is
    // the one playing from this call on; if it was playing already it carries on from its time.
    void CrossFade(std::string_view name, float fadeLength = 0.3f);  // s, >= 0
    // Stopping rewinds; the pose stays where it was.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const { return current_ != nullptr; }
    bool IsPlaying(std::string_view name);
    // Null (with one log line per name) for a clip that doesn't exist or was skipped.
    ClipState* State(std::string_view name);

  private:
    void Prepare();
    void Restart(ClipState& state);
    void Apply(ClipState& state);

    std::vector<ClipState> states_;
    bool prepared_ = false;
    ClipState* current_ = nullptr;
    std::vector<Pose> fadeFrom_;  // per track of current_, while a cross-fade runs
    double fadeLength_ = 0.0;
    double fadeElapsed_ = 0.0;
    WarnOnce warn_;
};

}  // namespace eng
