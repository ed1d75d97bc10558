/*
 * Turns the colliders of loaded scenes into navigation geometry and hands the resulting mesh to
 * the navigation service. When a scene is built, the geometry of the other loaded scenes is
 * gathered first and the new scene's is appended, so the index count between the two passes shows
 * whether the new scene contributed surfaces. From there the mesh is left alone, read from a baked
 * file or built.
 */
#include "engine/runtime/scene_navigation.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"
#include "engine/navigation/baked_nav_mesh.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigid_body.h"

namespace eng {

namespace {

// Scale applies first, then rotation, then translation, as the column-vector product reads from
// right to left.
glm::mat4 WorldMatrix(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(m, t.lossyScale());
}

// The parent search matters because a collider on a child moves with a body further up.
bool IsStatic(const Collider& c) {
    return !c.isTrigger && c.object().GetComponentInParent<RigidBody>() == nullptr;
}

void AddObject(SceneObject& o, NavGeometry& geometry) {
    const Transform& t = o.transform();
    for (BoxCollider* box : o.GetComponents<BoxCollider>()) {
        if (!box->enabled() || !IsStatic(*box)) continue;
        geometry.AddBox(t.TransformPoint(box->center), box->size * t.lossyScale(), t.rotation());
    }
    for (MeshCollider* mesh : o.GetComponents<MeshCollider>()) {
        if (!mesh->enabled() || mesh->isTrigger) continue;
        if (!mesh->vertices.empty()) {
            geometry.AddMesh(mesh->vertices, mesh->triangles, WorldMatrix(t));
        } else if (mesh->primitive == "plane") {
            // A plane measures 10 by 10 units before scaling, so a scale of (2, 1, 3) gives a 20
            // by 30 quad. The y scale has no effect on a flat surface.
            const Vec3 s = t.lossyScale();
            geometry.AddQuad(t.TransformPoint(mesh->center), Vec2(10.0f * s.x, 10.0f * s.z), t.rotation());
        } else if (mesh->primitive == "cube") {
            // A cube has unit size, so the scale alone is its size.
            geometry.AddBox(t.TransformPoint(mesh->center), t.lossyScale(), t.rotation());
        }
    }
    if (o.GetComponent<NavAgent>() != nullptr) geometry.seeds.push_back(t.position());
}

}  // namespace

// Uses an explicit stack instead of recursion, so deep hierarchies cost no call depth. A destroyed
// object is skipped along with its children.
void CollectStaticGeometry(const Scene& scene, NavGeometry& geometry) {
    std::vector<SceneObject*> stack(scene.roots().begin(), scene.roots().end());
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (o->destroyed()) continue;
        AddObject(*o, geometry);
        for (Transform* child : o->transform().children()) stack.push_back(&child->object());
    }
}

SceneNavigation::SceneNavigation(World& world, NavigationService& navigation,
                                 std::optional<std::filesystem::path> cacheDir,
                                 std::filesystem::path contentRoot)
    : world_(world),
      navigation_(navigation),
      cacheDir_(std::move(cacheDir)),
      contentRoot_(std::move(contentRoot)) {}

void SceneNavigation::OnSceneBuilt(const Scene& scene) {
    NavGeometry geometry;
    for (Scene* other : world_.AliveScenes())
        if (other != &scene && other->kind() == Scene::Kind::Loaded) CollectStaticGeometry(*other, geometry);
    // Marks where the new scene's triangles begin.
    const size_t before = geometry.indices.size();
    CollectStaticGeometry(scene, geometry);
    if (geometry.indices.size() == before) return;  // nothing walkable added: the mesh stays as it is
    // A baked mesh covers one scene alone, so it is tried only when no other scene added surfaces.
    // The geometry hash and settings are passed along to check it, and a null result falls through
    // to the build.
    if (before == 0 && !contentRoot_.empty())
        if (auto baked = LoadBakedNavMesh(BakedNavMeshPath(contentRoot_, scene.name()),
                                          geometry.Hash(settings_), settings_))
            return navigation_.SetNavMesh(std::move(baked));
    navigation_.SetNavMesh(NavMesh::Build(geometry, settings_, cacheDir_));
}

}  // namespace eng
