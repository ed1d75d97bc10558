// The physics world following the scene: bodies, colliders and joints are brought up to date
// before each step, and dynamic bodies write their transforms after it.

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace eng {

namespace {
// Bodies slower than these for two seconds fall asleep; Bullet's own defaults suit larger scenes.
constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr const char* kNotFinite = "its transform is not finite numbers, the collider stays where it was";

// Drag leaves e^-drag of a velocity after one second; Bullet's damping is the share that goes.
float Damping(float drag) {
    return 1.0f - std::exp(-drag);
}

btVector3 FreeAxes(int constraints, Freeze x, Freeze y, Freeze z) {
    auto free = [&](Freeze axis) { return (constraints & static_cast<int>(axis)) != 0 ? 0.0f : 1.0f; };
    return {free(x), free(y), free(z)};
}

btVector3 Inertia(const btCompoundShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    if (shape.getNumChildShapes() > 0)
        shape.calculateLocalInertia(mass, inertia);
    else  // a body with no solid colliders still turns like something: a ball half a metre across
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);
    return inertia;
}

int Depth(const Transform& t) {
    int depth = 0;
    for (const Transform* p = t.parent(); p != nullptr; p = p->parent()) ++depth;
    return depth;
}

bool Usable(const Quat& q) {
    return Finite(q) && glm::dot(q, q) > 1e-12f;
}

// From the world into the frame of the body carrying a collider.
void ToBodyFrame(const RigidBody& body, Vec3& position, Quat& rotation) {
    const Transform& carrier = body.transform();
    const Quat toBody = glm::inverse(glm::normalize(carrier.rotation()));
    position = toBody * (position - carrier.position());
    rotation = toBody * rotation;
}

// A child's pose in its body's frame comes out of two world poses, with their rounding: it counts
// as moved only beyond that, or Bullet would rebuild the body's contacts every step.
bool MovedInBody(Vec3 position, const Quat& rotation, Vec3 placedPosition, const Quat& placedRotation) {
    constexpr float kPositionSlack = 1e-5f;  // m
    constexpr float kRotationSlack = 1e-6f;  // 1 - |cos half angle|
    return glm::length(position - placedPosition) > kPositionSlack ||
           1.0f - std::abs(glm::dot(rotation, placedRotation)) > kRotationSlack;
}
}  // namespace

// ---------------------------------------------------------------- bodies

void PhysicsWorld::SyncBody(RigidBody& body) {
    // A carried body follows its transform inside its carrier's shape: until it turns dynamic
    // (and stands alone again) there is nothing to hand to Bullet.
    if (body.carrier_ != nullptr && body.isKinematic) return;
    ApplyBodySettings(body);
    btRigidBody& rb = *body.body_;
    body.velocityBeforeStep_ = FromBullet(rb.getLinearVelocity());
    const Vec3 position = body.transform().position();
    const Quat rotation = body.transform().rotation();
    if (!Finite(position) || !Usable(rotation)) {
        body.warn_.First(body, "its transform is not finite numbers, the body stays where it was");
        return;
    }
    const btTransform pose = ToBullet(position, glm::normalize(rotation));
    if (body.applied_.kinematic) {
        rb.setWorldTransform(pose);  // Bullet derives the velocity it pushes with from the move
        return;
    }
    if (position == body.writtenPosition_ && rotation == body.writtenRotation_) return;
    // Game code put the body somewhere by hand: it goes there and keeps its velocity.
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    rb.activate(true);
    body.writtenPosition_ = position;
    body.writtenRotation_ = rotation;
}

void PhysicsWorld::ApplyBodySettings(RigidBody& body) {
    RigidBody::Applied want;
    want.mass = body.UsableMass();
    want.drag = NotNegativeOr(body.drag, 0.0f, body, "drag", body.warn_);
    want.angularDrag = NotNegativeOr(body.angularDrag, 0.0f, body, "angularDrag", body.warn_);
    want.kinematic = body.isKinematic;
    want.gravity = body.useGravity;
    want.constraints = body.constraints_ & static_cast<int>(Freeze::All);
    if (want == body.applied_) return;
    const bool roleChanged = want.kinematic != body.applied_.kinematic || body.applied_.mass < 0.0f;
    btRigidBody& rb = *body.body_;
    if (want.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
        rb.updateInertiaTensor();  // or the solver still turns it with its old inertia
        // Mass 0 makes a Bullet body static; a kinematic one must stay among the moving ones so
        // Bullet keeps deriving its velocity from its moves.
        rb.setCollisionFlags((rb.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.setCollisionFlags(rb.getCollisionFlags() &
                             ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
        rb.setMassProps(want.mass, Inertia(*body.compound_, want.mass));
        rb.updateInertiaTensor();
        rb.forceActivationState(ACTIVE_TAG);
    }
    rb.setUserIndex2(kRoleMoves | (want.kinematic ? 0 : kRoleDynamic));
    rb.setFlags(want.gravity ? rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                             : rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb.setGravity(want.gravity && !want.kinematic ? ToBullet(settings_.gravity) : btVector3(0, 0, 0));
    rb.setDamping(Damping(want.drag), Damping(want.angularDrag));
    rb.setSleepingThresholds(kSleepLinear, kSleepAngular);
    const int c = want.constraints;
    rb.setLinearFactor(FreeAxes(c, Freeze::PositionX, Freeze::PositionY, Freeze::PositionZ));
    rb.setAngularFactor(FreeAxes(c, Freeze::RotationX, Freeze::RotationY, Freeze::RotationZ));
    rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
    rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    body.applied_ = want;
    if (!roleChanged) return;
    ++folds_;
    Readd(body);  // the pair filter reads the roles only when a pair appears
}

// ---------------------------------------------------------------- carrying

void PhysicsWorld::Refold(RigidBody& body) {
    const Transform* parent = body.transform().parent();
    if (body.foldedAt_ == folds_ && body.foldedUnder_ == parent) return;
    body.foldedAt_ = folds_;
    body.foldedUnder_ = parent;
    RigidBody* carrier = KinematicCarrierAbove(body);
    if (carrier == body.carrier_) return;
    if (body.carrier_ != nullptr) Unfold(body, true);
    if (carrier != nullptr) Fold(body, *carrier);
}

// The highest of an unbroken line of kinematic bodies above a kinematic one.
RigidBody* PhysicsWorld::KinematicCarrierAbove(const RigidBody& body) const {
    if (!body.applied_.kinematic) return nullptr;
    RigidBody* carrier = nullptr;
    for (const Transform* t = body.transform().parent(); t != nullptr; t = t->parent()) {
        auto it = bodyOf_.find(&t->object());
        if (it == bodyOf_.end()) continue;
        if (!it->second->applied_.kinematic) break;
        carrier = it->second;
    }
    return carrier;
}

// Its colliders move into the carrier's shape at the next collider pass.
void PhysicsWorld::Fold(RigidBody& body, RigidBody& carrier) {
    const std::vector<Joint*> joints = body.joints_;
    for (Joint* joint : joints) Disconnect(*joint);
    dynamics_->removeRigidBody(body.body_.get());
    body.carrier_ = &carrier;
    carrier.carried_.push_back(&body);
}

// Back on its own, moving as the carrier moved; its colliders come home at the next collider pass.
// Only a step may place it at its transform: Remove also runs while the world is torn down.
void PhysicsWorld::Unfold(RigidBody& body, bool placeAtTransform) {
    RigidBody& carrier = *body.carrier_;
    std::erase(carrier.carried_, &body);
    body.carrier_ = nullptr;
    btRigidBody& rb = *body.body_;
    if (placeAtTransform) {
        rb.setWorldTransform(
            ToBullet(body.transform().position(), glm::normalize(body.transform().rotation())));
        body.writtenPosition_ = body.transform().position();
        body.writtenRotation_ = body.transform().rotation();
    }
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    if (!body.applied_.kinematic) {
        rb.setLinearVelocity(rb.getLinearVelocity() +
                             carrier.body_->getLinearVelocity() * rb.getLinearFactor());
        rb.activate(true);
    }
    dynamics_->addRigidBody(&rb, static_cast<int>(body.group_), static_cast<int>(body.mask_));
    ++folds_;
}

void PhysicsWorld::SetBody(Collider& collider, RigidBody* body) {
    if (collider.body_ == body) return;
    if (collider.body_ != nullptr) std::erase(collider.body_->riders_, &collider);
    collider.body_ = body;
    if (body != nullptr) body->riders_.push_back(&collider);
}

// The body's layers are those of its solid colliders; mass and inertia follow their shapes.
void PhysicsWorld::FinishCompound(RigidBody& body) {
    btCompoundShape& shape = *body.compound_;
    shape.recalculateLocalAabb();
    std::uint32_t group = 0;
    std::uint32_t mask = 0;
    for (int i = 0; i < shape.getNumChildShapes(); ++i) {
        const auto bit = static_cast<std::uint32_t>(shape.getChildShape(i)->getUserIndex());
        group |= bit;
        mask |= settings_.collisionMatrix[static_cast<size_t>(std::countr_zero(bit))];
    }
    btRigidBody& rb = *body.body_;
    if (!body.applied_.kinematic && body.applied_.mass > 0.0f) {
        rb.setMassProps(body.applied_.mass, Inertia(shape, body.applied_.mass));
        rb.updateInertiaTensor();
    }
    if (group != body.group_ || mask != body.mask_) {
        body.group_ = group;
        body.mask_ = mask;
        Readd(body);
    } else if (rb.getBroadphaseHandle() != nullptr) {
        dynamics_->updateSingleAabb(&rb);
    }
}

void PhysicsWorld::Readd(RigidBody& body) {
    btRigidBody& rb = *body.body_;
    if (rb.getBroadphaseHandle() == nullptr) return;
    dynamics_->removeRigidBody(&rb);
    dynamics_->addRigidBody(&rb, static_cast<int>(body.group_), static_cast<int>(body.mask_));
}

// Parents first: a child body's world pose is only right once its parent's is.
void PhysicsWorld::WriteBodies() {
    writeOrder_.clear();
    for (RigidBody* body : bodies_)
        if (!body->applied_.kinematic) writeOrder_.push_back(body);
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](const RigidBody* a, const RigidBody* b) {
        return Depth(a->transform()) < Depth(b->transform());
    });
    for (RigidBody* body : writeOrder_) {
        const btTransform& pose = body->body_->getWorldTransform();
        Transform& t = body->transform();
        t.SetPosition(FromBullet(pose.getOrigin()));
        t.SetRotation(FromBullet(pose.getRotation()));
        body->writtenPosition_ = t.position();
        body->writtenRotation_ = t.rotation();
    }
}

RigidBody* PhysicsWorld::BodyAbove(const SceneObject& object) const {
    if (bodyOf_.empty()) return nullptr;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->parent())
        if (auto it = bodyOf_.find(&t->object()); it != bodyOf_.end()) return it->second;
    return nullptr;
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::SyncCollider(Collider& collider) {
    // A collider on its own body's object (every bone of a ragdoll) keeps that body while it is
    // registered (Remove lets go of it): no hierarchy walk and map search for it each step.
    const bool onOwnBody = collider.body_ != nullptr && &collider.body_->object() == &collider.object();
    RigidBody* body = collider.IsMover() ? nullptr
                      : onOwnBody        ? collider.body_
                                         : BodyAbove(collider.object());
    const int layer = LayerOf(collider);
    const Vec3 scale = collider.transform().lossyScale();
    const Collider::ShapeSize size = collider.MeasureShape(glm::abs(scale));
    const bool reshape = collider.shape_ == nullptr || size != collider.shapeSize_;
    const bool rehomed = collider.placement_ == Collider::Placement::InCompound && body != nullptr &&
                         collider.placedIn_ != Holder(*body);
    const bool moved = body != collider.body_ || layer != collider.layer_ ||
                       collider.isTrigger != collider.placedAsTrigger_ ||
                       collider.placement_ == Collider::Placement::None || rehomed;
    if (!reshape && !moved) return UpdatePose(collider, scale);
    Unplace(collider);
    if (reshape) {
        collider.shape_ = collider.BuildShape(size);
        collider.shape_->setUserPointer(&collider);
        collider.shapeSize_ = size;
    }
    SetBody(collider, body);
    collider.layer_ = layer;
    collider.placedAsTrigger_ = collider.isTrigger;
    Place(collider);
}

void PhysicsWorld::Place(Collider& collider) {
    Vec3 position;
    Quat rotation;
    if (collider.shape_ == nullptr || !WorldPose(collider, position, rotation)) return;
    const bool trigger = collider.placedAsTrigger_ && !collider.IsMover();
    RigidBody* body = collider.body_;
    if (body != nullptr && !trigger && collider.CanJoinBody()) {
        RigidBody& holder = *Holder(*body);
        ToBodyFrame(holder, position, rotation);
        collider.shape_->setUserIndex(static_cast<int>(1u << collider.layer_));
        holder.compound_->addChildShape(ToBullet(position, rotation), collider.shape_.get());
        collider.placement_ = Collider::Placement::InCompound;
        collider.placedIn_ = &holder;
        collider.placedPosition_ = position;
        collider.placedRotation_ = rotation;
        FinishCompound(holder);
        return;
    }
    if (body != nullptr && !collider.CanJoinBody())
        collider.Warn(
            "mesh colliders are level geometry, this one follows its transform instead of joining the body");
    const bool moves = body != nullptr || collider.IsMover();
    btCollisionObject& object = *collider.bulletObject_;
    object.setCollisionShape(collider.shape_.get());
    object.setUserPointer(&collider);
    object.setUserIndex(static_cast<int>(ObjectKind::Collider));
    object.setUserIndex2((trigger ? kRoleTrigger : 0) | (moves ? kRoleMoves : 0) |
                         (collider.IsMover() ? kRoleMover : 0));
    int flags = moves ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object.setCollisionFlags(flags);
    // Static colliders sleep: Bullet skips them when it refreshes bounds, and a body sleeping on
    // one stays asleep.
    object.forceActivationState(moves ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object.setWorldTransform(ToBullet(position, rotation));
    collider.placedPosition_ = position;
    collider.placedRotation_ = rotation;
    dynamics_->addCollisionObject(
        &object, static_cast<int>(1u << collider.layer_),
        static_cast<int>(settings_.collisionMatrix[static_cast<size_t>(collider.layer_)]));
    collider.placement_ = Collider::Placement::Alone;
}

// Also runs while the world is torn down: Bullet objects only, no transforms.
void PhysicsWorld::Unplace(Collider& collider) {
    if (collider.placement_ == Collider::Placement::InCompound) {
        RigidBody& holder = *collider.placedIn_;
        holder.compound_->removeChildShape(collider.shape_.get());
        collider.placement_ = Collider::Placement::None;
        collider.placedIn_ = nullptr;
        FinishCompound(holder);
    } else if (collider.placement_ == Collider::Placement::Alone) {
        WakeTouching(*collider.bulletObject_);
        dynamics_->removeCollisionObject(collider.bulletObject_.get());
        collider.placement_ = Collider::Placement::None;
    }
}

void PhysicsWorld::UpdatePose(Collider& collider, Vec3 scale) {
    Vec3 position;
    Quat rotation;
    const bool inCompound = collider.placement_ == Collider::Placement::InCompound;
    if (inCompound && &collider.object() == &collider.placedIn_->object()) {
        // On the body's own object (every bone of a ragdoll) the shape sits at its scaled centre in
        // the body's frame: no world pose to compose and take apart again for each collider each step.
        position = scale * UsableCentre(collider);
        rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
        if (!Finite(position)) return collider.Warn(kNotFinite);
        if (!MovedInBody(position, rotation, collider.placedPosition_, collider.placedRotation_)) return;
    } else {
        if (!WorldPose(collider, position, rotation)) return;
        if (inCompound) {
            ToBodyFrame(*collider.placedIn_, position, rotation);
            if (!MovedInBody(position, rotation, collider.placedPosition_, collider.placedRotation_)) return;
        } else if (position == collider.placedPosition_ && rotation == collider.placedRotation_) {
            return;
        }
    }
    collider.placedPosition_ = position;
    collider.placedRotation_ = rotation;
    const btTransform pose = ToBullet(position, rotation);
    if (!inCompound) {
        collider.bulletObject_->setWorldTransform(pose);
        dynamics_->updateSingleAabb(collider.bulletObject_.get());
        return;
    }
    RigidBody& holder = *collider.placedIn_;
    btCompoundShape& compound = *holder.compound_;
    for (int i = 0; i < compound.getNumChildShapes(); ++i)
        if (compound.getChildShape(i) == collider.shape_.get()) compound.updateChildTransform(i, pose, true);
    dynamics_->updateSingleAabb(holder.body_.get());
}

void PhysicsWorld::MoveAlone(Collider& collider, Vec3 position) {
    collider.bulletObject_->setWorldTransform(ToBullet(position, collider.placedRotation_));
    collider.placedPosition_ = position;
    dynamics_->updateSingleAabb(collider.bulletObject_.get());
}

Vec3 PhysicsWorld::UsableCentre(Collider& collider) {
    if (Finite(collider.center)) return collider.center;
    collider.Warn("center " + VectorText(collider.center) + " is not usable, using (0, 0, 0)");
    return Vec3(0.0f);
}

// Where the shape sits: the object's pose, moved by the scaled centre.
bool PhysicsWorld::WorldPose(Collider& collider, Vec3& position, Quat& rotation) {
    const Transform& t = collider.transform();
    const Vec3 centre = UsableCentre(collider);
    rotation = t.rotation();
    position = t.position() + rotation * (t.lossyScale() * centre);
    if (collider.IsMover()) rotation = Quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (Finite(position) && Usable(rotation)) {
        rotation = glm::normalize(rotation);
        return true;
    }
    collider.Warn(kNotFinite);
    return false;
}

int PhysicsWorld::LayerOf(Collider& collider) {
    const int layer = collider.object().layer;
    if (PhysicsSettings::ValidLayer(layer)) return layer;
    collider.Warn("layer " + std::to_string(layer) + " is not 0 to 31, using 0");
    return 0;
}

// A static collider taken away must not leave bodies asleep on thin air.
void PhysicsWorld::WakeTouching(const btCollisionObject& object) {
    for (int i = 0; i < dispatcher_->getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher_->getManifoldByIndexInternal(i);
        if (manifold->getBody0() == &object) const_cast<btCollisionObject*>(manifold->getBody1())->activate();
        if (manifold->getBody1() == &object) const_cast<btCollisionObject*>(manifold->getBody0())->activate();
    }
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::Connect(Joint& joint) {
    RigidBody* own = joint.object().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.get();
    if (own == nullptr || own->physics_ != this)
        return joint.Warn("needs an enabled RigidBody on its object, the joint is skipped");
    if (other == nullptr || other->physics_ != this || other == own)
        return joint.Warn("connectedBody is missing, the joint is skipped");
    if (own->carrier_ != nullptr || other->carrier_ != nullptr) return;  // connected once both stand alone
    Vec3 x = joint.axis;
    if (!Finite(x) || glm::dot(x, x) < 1e-12f) {
        joint.Warn("axis " + VectorText(x) + " is not a direction, using (1, 0, 0)");
        x = Vec3(1.0f, 0.0f, 0.0f);
    }
    x = glm::normalize(x);
    Vec3 z = joint.SecondaryAxis();
    z = Finite(z) ? z - x * glm::dot(z, x) : Vec3(0.0f);
    if (glm::dot(z, z) < 1e-6f) z = glm::cross(x, std::abs(x.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0));
    z = glm::normalize(z);
    const Vec3 y = glm::cross(z, x);
    const Vec3 anchor = Finite(joint.anchor) ? joint.anchor * joint.transform().lossyScale() : Vec3(0.0f);
    const btTransform ownFrame(btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z), ToBullet(anchor));
    const btTransform otherFrame =
        other->body_->getWorldTransform().inverse() * own->body_->getWorldTransform() * ownFrame;
    joint.constraint_ = joint.Build(*own->body_, *other->body_, ownFrame, otherFrame);
    dynamics_->addConstraint(joint.constraint_.get(), true);
    joint.ownBody_ = own;
    joint.otherBody_ = other;
    own->joints_.push_back(&joint);
    other->joints_.push_back(&joint);
}

void PhysicsWorld::Disconnect(Joint& joint) {
    if (joint.constraint_ == nullptr) return;
    dynamics_->removeConstraint(joint.constraint_.get());
    joint.constraint_.reset();
    std::erase(joint.ownBody_->joints_, &joint);
    std::erase(joint.otherBody_->joints_, &joint);
    joint.ownBody_ = nullptr;
    joint.otherBody_ = nullptr;
}

}  // namespace eng
