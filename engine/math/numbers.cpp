/*
 * Scalar, angle and vector helpers, several built on one another: the clamped lerps limit t
 * through Clamp01, and LerpAngle finds the short way round with DeltaAngle, which wraps through
 * Repeat. The functions hold no state of their own; SmoothDamp keeps its motion in the caller's
 * velocity, which has to be carried from one step to the next.
 */
#include "engine/math/numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

float Clamp(float v, float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // A NaN v fails both comparisons and comes back as NaN.
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

int Clamp(int v, int lo, int hi) {
    if (hi < lo) std::swap(lo, hi);
    return std::min(std::max(v, lo), hi);
}

float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}
float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
Vec3 Lerp(Vec3 a, Vec3 b, float t) {
    return a + (b - a) * Clamp01(t);
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float DeltaAngle(float current, float target) {
    // Repeat gives the upward turn in [0, 360); past 180 the other way is shorter. From 350 to 10
    // it is 20, from 10 to 350 it is 340, returned as -20.
    float delta = Repeat(target - current, 360.0f);
    return delta > 180.0f ? delta - 360.0f : delta;
}

float Repeat(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;
    float r = std::fmod(t, length);
    // fmod keeps the sign of t: -30 with length 360 leaves -30, which becomes 330.
    if (r < 0.0f) r += length;
    // A tiny negative remainder plus length can round up to length itself.
    return r >= length ? 0.0f : r;
}

float MoveTowards(float current, float target, float maxDelta) {
    float delta = target - current;
    // Not true for a negative maxDelta, so the step below runs backwards: from 2 towards 5 by -1
    // gives 1.
    if (std::abs(delta) <= maxDelta) return target;
    return current + (delta < 0.0f ? -maxDelta : maxDelta);
}

Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    Vec3 delta = target - current;
    float distance = glm::length(delta);
    // The zero test is for a negative maxDelta, which fails the first test and would then divide
    // by 0.
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + delta * (maxDelta / distance);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
    if (!(deltaTime > 0.0f)) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // A cubic fit of exp(-x): accurate for the frame steps games take and cheap.
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Speed is capped through distance: the spring chases limitedTarget, which lies at most
    // maxSpeed * smoothTime from current.
    const float maxChange = std::max(0.0f, maxSpeed) * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    if (target != current && (target > current) == (output > target)) {
        // Overshot: stop on the target. Setting the velocity directly (rather than dividing the
        // remaining distance by deltaTime) keeps tiny steps from blowing it up.
        output = target;
        velocity = 0.0f;
    }
    return output;
}

bool Approximately(float a, float b) {
    const float tolerance =
        std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::epsilon() * 8.0f);
    return std::abs(b - a) < tolerance;
}

float Distance(Vec3 a, Vec3 b) {
    return glm::length(b - a);
}

Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    maxLength = std::max(0.0f, maxLength);
    float length = glm::length(v);
    if (length <= maxLength) return v;
    // length exceeds maxLength here and so is above 0, which rules out a division by 0.
    return v * (maxLength / length);
}

Vec3 NormalizedOrZero(Vec3 v) {
    const float length = glm::length(v);
    // The finite check also catches components so large that their length overflows to infinity.
    if (!(length > 1e-5f) || !std::isfinite(length)) return Vec3(0.0f);
    return v / length;
}

}  // namespace eng
