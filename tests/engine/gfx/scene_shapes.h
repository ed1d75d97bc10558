/*
 * Inline helpers that create a scene object in a world, set its transform and attach a mesh
 * renderer or camera, so that a test can build a scene with one call per object.
 */
#pragma once

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

namespace test {

inline eng::SceneObject& PlaceShape(eng::World& world, const char* mesh, eng::Vec3 position,
                                    eng::Vec3 scale = eng::Vec3(1.0f), eng::Color color = eng::Color(1.0f),
                                    int layer = 0) {
    // The mesh name doubles as the object's name, so shapes that use the same mesh also share a
    // name.
    eng::SceneObject& o = world.CreateObject(mesh);
    o.layer = layer;
    o.transform().localPosition = position;
    o.transform().localScale = scale;
    auto& r = o.AddComponent<eng::MeshRenderer>();
    r.mesh = mesh;
    r.color = color;
    return o;
}

inline eng::Camera& PlaceCamera(eng::World& world, eng::Vec3 position, eng::Vec3 euler = eng::Vec3(0.0f),
                                const char* tag = "MainCamera") {
    eng::SceneObject& o = world.CreateObject("Camera");
    o.tag = tag;
    o.transform().localPosition = position;
    o.transform().SetLocalEulerAngles(euler);
    return o.AddComponent<eng::Camera>();
}

}  // namespace test
