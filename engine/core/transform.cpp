/*
 * Answers world-space questions by walking the parent chain on every call; no world value is
 * cached, so a change to a local field shows at once in the whole subtree. Setters go the other
 * way: they take a world value and store the local one that produces it under the current parent.
 * Parent and child links must agree on both sides, so SetParent leaves relinking to the owner
 * object, while Detach undoes both sides itself.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/scene_object.h"

namespace eng {

Tomb* Transform::tomb() const {
    return owner_->tomb();
}

Vec3 Transform::position() const {
    if (parent_ == nullptr) return localPosition;
    return parent_->TransformPoint(localPosition);
}

Quat Transform::rotation() const {
    if (parent_ == nullptr) return localRotation;
    return parent_->rotation() * localRotation;
}

// Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven scale it
// only approximates the true world scale.
Vec3 Transform::lossyScale() const {
    if (parent_ == nullptr) return localScale;
    return parent_->lossyScale() * localScale;
}

Vec3 Transform::TransformPoint(const Vec3& local) const {
    Vec3 p = localRotation * (localScale * local) + localPosition;
    return parent_ == nullptr ? p : parent_->TransformPoint(p);
}

// Undoes the chain from the root down: the parent's inverse runs first, then this offset, rotation
// and scale, the reverse of TransformPoint. An axis with scale 0 has no inverse and yields 0.
Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    Vec3 inParent = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
    Vec3 unrotated = glm::inverse(localRotation) * (inParent - localPosition);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, localScale.x), safeDiv(unrotated.y, localScale.y),
            safeDiv(unrotated.z, localScale.z)};
}

void Transform::SetPosition(const Vec3& world) {
    localPosition = parent_ == nullptr ? world : parent_->InverseTransformPoint(world);
}

void Transform::SetRotation(const Quat& world) {
    // Solves parent * local = world for local; normalizing keeps rounding error from building up
    // over repeated calls.
    localRotation = parent_ == nullptr ? world : glm::normalize(glm::inverse(parent_->rotation()) * world);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent != nullptr && newParent->IsChildOf(*this)) return;  // would make a cycle
    // The world pose is composed through the old parent, so it has to be read before the links
    // change.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    owner_->ReparentFrom(parent_, newParent);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_ != nullptr) {
            const Vec3 ps = parent_->lossyScale();
            // A world scale of 2 under a parent scale of 4 gives 0.5. On an axis where the parent
            // scale is 0, the world value is kept as the local one.
            auto safeDiv = [](float v, float s) { return s == 0.0f ? v : v / s; };
            localScale = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                          safeDiv(worldScale.z, ps.z)};
        } else {
            localScale = worldScale;
        }
    }
}

void Transform::Detach() {
    if (parent_ == nullptr) return;
    auto& siblings = parent_->children_;
    // Requires this transform to be in the parent's list, since erasing at end() is undefined. The
    // scene's root list is not touched.
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

// Takes the first child that matches each part and does not back up: with two children named
// "Arm", "Arm/Hand" looks only in the first. An empty path returns this transform, and a missing
// part gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (const Transform* c : current->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        current = next;
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    if (parent_ == nullptr) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

}  // namespace eng
