#pragma once

#include "engine/math/types.h"

namespace eng {

// Angles are in degrees. Euler angles apply Z, then X, then Y (q = qY * qX * qZ): positive X
// pitches the nose down, positive Y turns right. Rotations compose as parent * local.
Quat Euler(Vec3 degrees);
// Each angle in [0, 360). Looking straight up or down the roll is folded into the yaw (Z reads 0).
Vec3 EulerAngles(Quat q);

// A zero axis gives the identity.
Quat AngleAxis(float degrees, Vec3 axis);
// The rotation whose +Z is forward and whose +Y is as close to up as possible. Zero forward gives
// the identity; forward parallel to up gives the shortest turn from +Z to forward.
Quat LookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
// The shortest rotation taking from's direction to to's; a zero vector gives the identity.
Quat FromToRotation(Vec3 from, Vec3 to);

Vec3 Forward(Quat q);
Vec3 Right(Quat q);
Vec3 Up(Quat q);

// The angle in degrees of the rotation taking a to b, in [0, 180].
float Angle(Quat a, Quat b);
// Turns from towards to by at most maxDegrees, landing exactly on to once within reach.
Quat RotateTowards(Quat from, Quat to, float maxDegrees);

// All three take the shortest path; Slerp and Lerp clamp t to [0, 1]. Lerp is the cheap
// interpolation of components, normalised.
Quat Slerp(Quat a, Quat b, float t);
Quat SlerpUnclamped(Quat a, Quat b, float t);
Quat Lerp(Quat a, Quat b, float t);

}  // namespace eng
