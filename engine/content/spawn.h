#pragma once

#include "engine/core/world.h"

namespace eng {

// Copies of an object and everything under it: name, tag, layer, active flags, local transforms,
// components with every field their field list declares. References that pointed inside the
// original point at the matching part of the copy; those pointing outside keep their target. The
// original may be a template or a live object. The copy is made out of sight and then brought in,
// so its creation hooks run at once, on a complete copy, if it comes alive where it lands.

// As a root of the active scene, at the original's world pose.
SceneObject& Spawn(SceneObject& original);
SceneObject& Spawn(SceneObject& original, const Vec3& position, const Quat& rotation);
// As a child of parent, at the original's local pose.
SceneObject& Spawn(SceneObject& original, Transform& parent);

// The two halves of a spawn, for copies made before they are needed (SpawnStock): a copy kept out
// of sight, which never comes alive there, and bringing it in as a root of the active scene at a
// pose, where its creation hooks run.
SceneObject& CopyAhead(SceneObject& original);
SceneObject& BringIn(SceneObject& copy, const Vec3& position, const Quat& rotation);

}  // namespace eng
