#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace eng {

class SceneObject;
class Tomb;

// Position, rotation and scale of an object relative to its parent. World values are composed on
// demand as parent * local; the hierarchy here does not own anything (the world owns objects).
class Transform {
  public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Tomb* tomb() const;

    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void SetPosition(const Vec3& world);
    void SetRotation(const Quat& world);
    Vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    Vec3 localEulerAngles() const { return EulerAngles(localRotation); }
    void SetLocalEulerAngles(const Vec3& degrees) { localRotation = Euler(degrees); }

    Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void Rotate(const Vec3& localEulerDegrees) { localRotation = localRotation * Euler(localEulerDegrees); }
    void LookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as a level designer dragging objects around expects.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    // A path of child names separated by '/', as in content files.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;

  private:
    friend class SceneObject;
    friend class World;
    void Detach();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
