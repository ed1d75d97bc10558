#pragma once

#include <cstdint>

namespace eng {

// Game time. Scaled time follows timeScale (1 in play, 0.01 under the pause dialog, down to 0.001
// in bullet time, above 1 to fast-forward); real time does not. Seconds are doubles inside so a
// long session keeps frame-exact waits; the per-frame deltas are floats, as the game reads them.
class Clock {
  public:
    double time() const { return time_; }
    double realtime() const { return realtime_; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double timeSinceSceneLoad() const { return time_ - sceneLoadTime_; }
    std::int64_t frameCount() const { return frameCount_; }

    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }

    // The physics step in scaled seconds.
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }

    // Frame-exact timing: a wait of 0.5 s at 60 frames a second ends on the 30th frame even though
    // the clock's sum of 1/60 steps lands a hair below 0.5.
    static constexpr double kTimeEpsilon = 1e-6;
    bool Reached(double at) const { return time_ + kTimeEpsilon >= at; }
    bool RealtimeReached(double at) const { return realtime_ + kTimeEpsilon >= at; }

    // A hitch longer than this is treated as this long, so one stall can't teleport the game.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    // Called by the world at the top of each frame.
    void BeginFrame(double realDelta) {
        if (realDelta < 0) realDelta = 0;
        const double clamped = realDelta > kMaximumDeltaTime ? kMaximumDeltaTime : realDelta;
        ++frameCount_;
        realtime_ += realDelta;
        unscaledDeltaTime_ = static_cast<float>(clamped);
        deltaTime_ = static_cast<float>(clamped * timeScale_);
        time_ += clamped * timeScale_;
    }
    void MarkSceneLoaded() { sceneLoadTime_ = time_; }

  private:
    double time_ = 0;
    double realtime_ = 0;
    double sceneLoadTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    std::int64_t frameCount_ = 0;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 0.02f;
};

}  // namespace eng
