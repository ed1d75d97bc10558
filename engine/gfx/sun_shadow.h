#pragma once

#include <glm/mat4x4.hpp>

#include "engine/math/types.h"

namespace eng {

class Camera;

// The sun's one shadow cascade at town scale: an orthographic box along the sun's direction round
// the part of the camera's view nearer than `distance`, reaching back far enough for a tower
// outside the view to still shade the street in it. The box is a sphere's, so it keeps its size
// as the camera turns, and it moves in whole texels, so shadow edges stand still while the
// camera walks. Maps a world point to the map's uv in x, y and its depth in z, all in 0..1.
glm::mat4 SunShadowMatrix(const Camera& camera, Vec2 screenSize, Vec3 sunDirection, float distance,
                          int mapSize);

// The box's clip-space matrix (-1..1 on every axis) that the depth pass draws with.
glm::mat4 SunShadowClip(const Camera& camera, Vec2 screenSize, Vec3 sunDirection, float distance,
                        int mapSize);

}  // namespace eng
