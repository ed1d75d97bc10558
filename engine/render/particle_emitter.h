#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/types.h"

namespace eng {

struct Particle {
    Vec3 position{0.0f};  // world space
    Vec3 velocity{0.0f};  // m/s
    double bornAt = 0;    // scaled game time
};

// A simple particle effect: particles leave the object's position along its +Z within a cone,
// fall with gravity and die after their lifetime, all in scaled game time, so smoke hangs in the
// air under a slowed clock. Particles stay where they were emitted in the world when the emitter
// moves. The simulation runs in the emitter's LateUpdate, after everything that moves or emits
// this frame; an inactive or disabled emitter holds still.
class ParticleEmitter : public Component {
  public:
    float lifetime = 1.0f;  // of scaled time
    float speed = 5.0f;
    float spread = 25.0f;  // the cone's half-angle around +Z
    float size = 0.1f;
    Color color{1.0f};
    float gravity = 0.0f;    // multiples of 9.81 m/s² downwards
    int maxParticles = 100;  // emission beyond it is dropped
    bool playOnAwake = true;
    bool loop = true;            // false: one play emits for duration, then stops
    float duration = 5.0f;       // of scaled time
    float emissionRate = 10.0f;  // particles per second of scaled time while playing
    bool additive = false;       // glows: adds its light to what is behind (a flash, a spark)

    // At once, playing or not.
    void Emit(int count);
    void Play();
    // Stops emitting; the particles already out live their lifetime.
    void Stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void Awake() override;
    void LateUpdate() override;
    void Fields(FieldList& f) override;

  private:
    static constexpr float kGravity = 9.81f;  // m/s²
    Vec3 LaunchDirection();

    std::vector<Particle> particles_;
    bool playing_ = false;
    double playedFor_ = 0;  // s of scaled time since Play
    double owed_ = 0;       // fractional particles carried to the next frame
};

}  // namespace eng
