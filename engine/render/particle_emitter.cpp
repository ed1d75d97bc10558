#include "engine/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace eng {

Vec3 ParticleEmitter::LaunchDirection() {
    Rng& rng = world().rng();
    const float tilt = glm::radians(rng.Range(0.0f, std::clamp(spread, 0.0f, 180.0f)));
    const float around = glm::radians(rng.Range(0.0f, 360.0f));
    // Tilt leans away from +Z and around turns about it: tilt 0 gives (0, 0, 1), tilt 90 with
    // around 0 gives (1, 0, 0).
    const Vec3 local{std::sin(tilt) * std::cos(around), std::sin(tilt) * std::sin(around), std::cos(tilt)};
    return transform().TransformDirection(local);
}

void ParticleEmitter::Emit(int count) {
    const int room = std::max(maxParticles, 0) - particleCount();
    // With 95 of 100 alive, a request for 10 emits 5. A negative result, as after maxParticles was
    // lowered, emits none.
    const int n = std::min(count, room);
    const Vec3 origin = transform().position();
    const double now = world().clock().time();
    for (int i = 0; i < n; ++i)
        particles_.push_back({origin, LaunchDirection() * std::max(speed, 0.0f), now});
}

void ParticleEmitter::Play() {
    // Playing again while already playing does not restart the duration.
    if (playing_) return;
    playing_ = true;
    playedFor_ = 0;
    owed_ = 0;
}

void ParticleEmitter::Awake() {
    ReportProblems();
    if (playOnAwake) Play();
}

void ParticleEmitter::LateUpdate() {
    const Clock& clock = world().clock();
    const double now = clock.time();
    const float dt = clock.deltaTime();
    // Expired particles go first, which frees room under the limit for this frame's emission.
    std::erase_if(particles_,
                  [&](const Particle& p) { return now - p.bornAt + Clock::kTimeEpsilon >= lifetime; });
    const Vec3 fall{0.0f, -gravity * kGravity * dt, 0.0f};
    for (Particle& p : particles_) {
        if (p.bornAt >= now) continue;  // emitted this frame: starts moving next frame
        p.velocity += fall;
        p.position += p.velocity * dt;
    }
    if (!playing_) return;
    // At 10 per second and 0.016 s frames, 0.16 is owed per frame; the seventh reaches 1.12, emits
    // one and carries 0.12.
    owed_ += std::max(emissionRate, 0.0f) * dt;
    const double whole = std::floor(owed_);
    owed_ -= whole;
    Emit(static_cast<int>(whole));
    playedFor_ += dt;
    // Checked after emitting, so the frame that completes the duration still emits its share.
    if (!loop && playedFor_ + Clock::kTimeEpsilon >= duration) playing_ = false;
}

void ParticleEmitter::Fields(FieldList& f) {
    f("lifetime", lifetime).Min(0, exclusive).Unit("s");
    f("speed", speed).Min(0).Unit("m/s");
    f("spread", spread).Range(0, 180).Unit("degrees");
    f("size", size).Min(0, exclusive).Unit("m");
    f("color", color);
    f("gravity", gravity);
    f("maxParticles", maxParticles).Min(1);
    f("playOnAwake", playOnAwake);
    f("loop", loop);
    f("additive", additive);
    f("duration", duration).Min(0, exclusive).Unit("s");
    f("emissionRate", emissionRate).Min(0).Unit("1/s");
}

}  // namespace eng
