#pragma once

namespace game {

// The look components' clamp: one wrap by 360 degrees each way, then the limits. So with limits
// of ±360 the body turns without end, and the pitch limits hold before any sway is added.
inline float ClampLookAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return angle < min ? min : (angle > max ? max : angle);
}

// The smoothing both look components share: the factor grows with the kick-back still owed,
// from 1 to smoothFactor; with the defaults the step is 12.5 × frame time.
inline float LookSmoothingStep(float totalOffset, float smoothFactor, float deltaTime) {
    float f = totalOffset * smoothFactor;
    const float lo = 1.0f, hi = smoothFactor;
    f = f < lo ? lo : (f > hi ? hi : f);
    return smoothFactor != 0.0f ? f * (deltaTime * 25.0f / smoothFactor) : 0.0f;
}

}  // namespace game
