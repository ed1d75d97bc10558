#include "engine/content/spawn.h"

#include "engine/content/object_copier.h"

namespace eng {

SceneObject& CopyAhead(SceneObject& original) {
    World& world = original.world();
    return CopySubtree(original, world.templateScene(), ComponentRegistry::Global());
}

SceneObject& BringIn(SceneObject& copy, const Vec3& position, const Quat& rotation) {
    copy.transform().localPosition = position;
    copy.transform().localRotation = rotation;
    World& world = copy.world();
    Scene* scene = world.activeScene();
    world.MoveRootToScene(copy, scene != nullptr ? *scene : world.persistentScene());
    return copy;
}

SceneObject& Spawn(SceneObject& original) {
    const Transform& from = original.transform();
    return Spawn(original, from.position(), from.rotation());
}

SceneObject& Spawn(SceneObject& original, const Vec3& position, const Quat& rotation) {
    return BringIn(CopyAhead(original), position, rotation);
}

SceneObject& Spawn(SceneObject& original, Transform& parent) {
    SceneObject& copy = CopyAhead(original);
    copy.transform().SetParent(&parent, false);
    return copy;
}

}  // namespace eng
