#pragma once

#include <limits>

#include "engine/math/types.h"

namespace eng {

// Bounds given the wrong way round are swapped rather than trusted.
float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);

float Lerp(float a, float b, float t);  // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
Vec3 Lerp(Vec3 a, Vec3 b, float t);  // t clamped to [0, 1]

// Angles in degrees. LerpAngle goes the short way round and does not wrap its result, so a value
// animated with it moves continuously; DeltaAngle is in (-180, 180].
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);

// t wrapped into [0, length); a length that is not positive gives 0.
float Repeat(float t, float length);

// A negative maxDelta moves away from target, as callers pushing things back expect.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta);

// Critically damped spring towards target, reaching it in roughly smoothTime seconds and never
// overshooting. A deltaTime that is not positive changes nothing.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = std::numeric_limits<float>::infinity());

// Equal within a relative 1e-6, or an absolute few float epsilons near zero.
bool Approximately(float a, float b);

float Distance(Vec3 a, Vec3 b);
// A negative maxLength is treated as 0.
Vec3 ClampMagnitude(Vec3 v, float maxLength);
// Unit length, or zero for a vector too short (or not finite) to have a direction.
Vec3 NormalizedOrZero(Vec3 v);

}  // namespace eng
