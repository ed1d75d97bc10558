#include "engine/math/rotation.h"

#include <algorithm>
#include <cmath>

#include "engine/math/numbers.h"

namespace eng {
namespace {

constexpr Vec3 kRight(1.0f, 0.0f, 0.0f);
constexpr Vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr Vec3 kForward(0.0f, 0.0f, 1.0f);
constexpr Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

bool NearlyZero(Vec3 v) {
    return glm::dot(v, v) < 1e-12f;
}

// Degrees into [0, 360) as a float, so a value a hair below 0 does not come back as 360.
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    const float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

Quat ShortestTowards(Quat a, Quat b) {
    return glm::dot(a, b) < 0.0f ? -b : b;
}

}  // namespace

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, kUp) * AngleAxis(degrees.x, kRight) * AngleAxis(degrees.z, kForward);
}

Vec3 EulerAngles(Quat q) {
    // In double: close to straight up or down the yaw and roll come from tiny differences.
    const double len =
        std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (!(len > 0.0)) return Vec3(0.0f);
    const double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;
    // Columns of the rotation matrix: where +Z, +X and +Y end up.
    const double fx = 2 * (x * z + w * y), fy = 2 * (y * z - w * x), fz = 1 - 2 * (x * x + y * y);
    const double rx = 1 - 2 * (y * y + z * z), ry = 2 * (x * y + w * z), rz = 2 * (x * z - w * y);
    const double uy = 1 - 2 * (x * x + z * z);
    const double horizontal = std::hypot(fx, fz);
    const double pitch = std::atan2(-fy, horizontal);
    double yaw = 0.0, roll = 0.0;
    if (horizontal > 1e-7) {
        yaw = std::atan2(fx, fz);
        roll = std::atan2(ry, uy);
    } else {
        // Gimbal lock: yaw and roll turn about the same axis, so all of it goes to yaw.
        yaw = std::atan2(-rz, rx);
    }
    constexpr double kToDegrees = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(pitch * kToDegrees), WrapDegrees(yaw * kToDegrees), WrapDegrees(roll * kToDegrees)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    if (NearlyZero(axis)) return kIdentity;
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    if (NearlyZero(forward)) return kIdentity;
    const Vec3 f = glm::normalize(forward);
    const Vec3 side = glm::cross(up, f);
    if (NearlyZero(side)) return FromToRotation(kForward, f);
    const Vec3 r = glm::normalize(side);
    return glm::normalize(glm::quat_cast(glm::mat3(r, glm::cross(f, r), f)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    if (NearlyZero(from) || NearlyZero(to)) return kIdentity;
    const Vec3 a = glm::normalize(from);
    const Vec3 b = glm::normalize(to);
    const float cosine = glm::dot(a, b);
    if (cosine < -1.0f + 1e-6f) {
        // Opposite: any perpendicular axis works; prefer turning about Y, as a character would.
        Vec3 axis = glm::cross(a, kRight);
        if (NearlyZero(axis)) axis = glm::cross(a, kForward);
        return AngleAxis(180.0f, axis);
    }
    // The half-way quaternion: no trigonometry, and exact for parallel vectors.
    const Vec3 c = glm::cross(a, b);
    return glm::normalize(Quat(1.0f + cosine, c.x, c.y, c.z));
}

Vec3 Forward(Quat q) {
    return q * kForward;
}
Vec3 Right(Quat q) {
    return q * kRight;
}
Vec3 Up(Quat q) {
    return q * kUp;
}

float Angle(Quat a, Quat b) {
    // atan2 instead of acos: acos of a dot near 1 loses small angles entirely.
    const Quat d = glm::conjugate(a) * b;
    const float sine = glm::length(Vec3(d.x, d.y, d.z));
    return glm::degrees(2.0f * std::atan2(sine, std::abs(d.w)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    const float t = std::min(1.0f, maxDegrees / angle);
    return t >= 1.0f ? to : SlerpUnclamped(from, to, t);
}

Quat Slerp(Quat a, Quat b, float t) {
    return SlerpUnclamped(a, b, Clamp01(t));
}

Quat SlerpUnclamped(Quat a, Quat b, float t) {
    b = ShortestTowards(a, b);
    const float cosine = std::min(1.0f, glm::dot(a, b));
    if (cosine > 0.9995f) return glm::normalize(a + (b - a) * t);  // sine too small to divide by
    const float theta = std::acos(cosine);
    const float sine = std::sin(theta);
    return glm::normalize(a * (std::sin((1.0f - t) * theta) / sine) + b * (std::sin(t * theta) / sine));
}

Quat Lerp(Quat a, Quat b, float t) {
    b = ShortestTowards(a, b);
    return glm::normalize(a + (b - a) * Clamp01(t));
}

}  // namespace eng
