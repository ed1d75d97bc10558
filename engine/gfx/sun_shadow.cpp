#include "engine/gfx/sun_shadow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/camera.h"

namespace eng {

namespace {

// Buildings up to this far beyond the fitted sphere, towards the sun, still cast into it.
constexpr float kCasterReach = 80.0f;

}  // namespace

glm::mat4 SunShadowClip(const Camera& camera, Vec2 screenSize, Vec3 sunDirection, float distance,
                        int mapSize) {
    const Transform& t = camera.transform();
    const Vec3 eye = t.position(), forward = t.forward(), right = t.right(), up = t.up();
    const float tanY = std::tan(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f) * 0.5f));
    const float tanX = tanY * (screenSize.y > 0.0f ? screenSize.x / screenSize.y : 1.0f);
    const float near = std::max(camera.nearClip, 0.01f);
    const float far = std::max(distance, near + 1.0f);

    Vec3 corners[8];
    int n = 0;
    for (float z : {near, far})
        for (float sx : {-1.0f, 1.0f})
            for (float sy : {-1.0f, 1.0f})
                corners[n++] = eye + forward * z + right * (sx * tanX * z) + up * (sy * tanY * z);
    Vec3 center(0.0f);
    for (const Vec3& c : corners) center += c / 8.0f;
    float radius = 0.0f;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - center));
    radius = std::ceil(radius);  // turning the camera must not breathe the box by a hair

    const Vec3 sun = glm::normalize(sunDirection);
    const Vec3 lightUp = std::fabs(sun.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const float back = radius + kCasterReach;
    const glm::mat4 view = glm::lookAtLH(center - sun * back, center, lightUp);
    const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, back + radius);
    glm::mat4 clip = projection * view;

    // Whole texels: the world's origin lands on a texel corner however the box moved.
    const float half = static_cast<float>(std::max(mapSize, 1)) * 0.5f;
    const Vec4 origin = clip * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec2 texels = Vec2(origin) * half;
    const Vec2 shift = (glm::round(texels) - texels) / half;
    return glm::translate(glm::mat4(1.0f), Vec3(shift, 0.0f)) * clip;
}

glm::mat4 SunShadowMatrix(const Camera& camera, Vec2 screenSize, Vec3 sunDirection, float distance,
                          int mapSize) {
    const glm::mat4 toUnit =
        glm::translate(glm::mat4(1.0f), Vec3(0.5f)) * glm::scale(glm::mat4(1.0f), Vec3(0.5f));
    return toUnit * SunShadowClip(camera, screenSize, sunDirection, distance, mapSize);
}

}  // namespace eng
