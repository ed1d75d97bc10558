#include "engine/physics/character_mover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/contact_events.h"

namespace eng {

namespace {
constexpr int kSlideIterations = 4;  // hits one pass may slide off: a corner takes two
constexpr int kRecoverIterations = 4;
constexpr float kShortest = 1e-5f;    // m: motion shorter than this is none
constexpr float kSweepNoise = 1e-4f;  // m: advances shorter than this are sweep noise, not movement
constexpr float kSideBand = 0.01f;    // normals with less up or down than this touched the side

constexpr float kEdgeProbe = 0.02f;  // m past a step's edge, where its top is looked for
const Vec3 kUp(0.0f, 1.0f, 0.0f);

// v without its part along the unit vector n.
Vec3 Along(Vec3 v, Vec3 n) {
    return v - n * glm::dot(v, n);
}

// How far to go towards something met contact metres ahead, for a motion of length: up to
// skinWidth short of it. Found closer than that (after sliding round a curve, or a push), it backs
// off to skinWidth; within kSkinSlack it stays, as sweeps stop up to a millimetre early and
// backing off from their noise would make it jitter.
constexpr float kSkinSlack = 0.002f;  // m
float Travel(float contact, float length, float skin) {
    const float travel = contact - skin;
    if (travel >= 0.0f) return std::min(travel, length);
    return travel > -kSkinSlack ? 0.0f : travel;
}
}  // namespace

void CharacterMover::Attempt::Reset(Vec3 at) {
    position = at;
    flags = CollisionFlags::None;
    hits.clear();
    blocked = false;
}

void CharacterMover::Fields(FieldList& f) {
    f("center", center).Unit("m");
    f("height", height).Min(0, exclusive).Unit("m");
    f("radius", radius).Min(0, exclusive).Unit("m");
    f("slopeLimit", slopeLimit).Range(0, 90).Unit("degrees");
    f("stepOffset", stepOffset).Min(0).Unit("m");
    f("skinWidth", skinWidth).Min(0, exclusive).Unit("m");
}

Collider::ShapeSize CharacterMover::MeasureShape(Vec3 scale) {
    return {Scaled(radius, "radius", std::max(scale.x, scale.z)), Scaled(height, "height", scale.y), 0.0f,
            0.0f};
}

std::unique_ptr<btCollisionShape> CharacterMover::BuildShape(const ShapeSize& size) {
    return MakeCapsule(size[0], size[1], 1);
}

CharacterMover::Tuning CharacterMover::Tune() {
    float limit = slopeLimit;
    if (!(limit >= 0.0f && limit <= 90.0f)) {
        const float usable = std::isfinite(limit) ? std::clamp(limit, 0.0f, 90.0f) : 45.0f;
        Warn("slopeLimit " + NumberText(limit) + " is not 0 to 90, using " + NumberText(usable));
        limit = usable;
    }
    return {Positive(skinWidth, "skinWidth"), std::cos(glm::radians(limit)),
            NotNegative(stepOffset, "stepOffset"),
            physics()->settings().collisionMatrix[static_cast<size_t>(layer())]};
}

CollisionFlags CharacterMover::Move(Vec3 motion) {
    if (!isActiveAndEnabled()) return CollisionFlags::None;
    if (!Finite(motion)) {
        Warn("Move got numbers that are not finite, the mover stays");
        return CollisionFlags::None;
    }
    const float dt = world().clock().deltaTime();
    PhysicsWorld* physics = this->physics();
    if (physics == nullptr) {  // no physics world (said once when enabled): it goes where it is told
        transform().Translate(motion);
        velocity_ = dt > 0.0f ? motion / dt : Vec3(0.0f);
        return flags_ = CollisionFlags::None;
    }
    physics->SyncCollider(*this);  // a new size or centre, or a teleport, since the last move
    if (bulletObject().getBroadphaseHandle() == nullptr) return CollisionFlags::None;
    const Tuning tuning = Tune();
    const Vec3 start = FromBullet(bulletObject().getWorldTransform().getOrigin());
    const Vec3 from = Recover(start, tuning);
    Walk(from, motion, tuning, walk_);
    const Attempt* result = &walk_;
    if (walk_.blocked && isGrounded() && StepUp(from, motion, tuning, walk_, step_)) result = &step_;
    const Vec3 moved = result->position - start;
    transform().Translate(moved);
    physics->MoveAlone(*this, result->position);
    flags_ = result->flags;
    velocity_ = dt > 0.0f ? moved / dt : Vec3(0.0f);
    const CollisionFlags flags = flags_;
    const std::vector<ControllerHit> hits = result->hits;  // a callback may Move again
    Tell(hits);
    return flags;
}

// Something moved into the capsule (or it was put inside something): out along the deepest
// contact first, a few times.
Vec3 CharacterMover::Recover(Vec3 position, const Tuning& tuning) {
    for (int i = 0; i < kRecoverIterations; ++i) {
        physics()->MoveAlone(*this, position);
        Vec3 push;
        if (!physics()->DeepestPenetration(bulletObject(), tuning.layers, push)) break;
        position += push;
    }
    return position;
}

// Up (a jump), across, then down (gravity), each sliding off what it meets.
void CharacterMover::Walk(Vec3 start, Vec3 motion, const Tuning& tuning, Attempt& out) {
    out.Reset(start);
    if (motion.y > 0.0f) Slide(out, Vec3(0.0f, motion.y, 0.0f), Pass::Vertical, tuning);
    Slide(out, Vec3(motion.x, 0.0f, motion.z), Pass::Walk, tuning);
    if (motion.y < 0.0f) Slide(out, Vec3(0.0f, motion.y, 0.0f), Pass::Vertical, tuning);
}

// Up by the step, across without climbing anything, and back down. Taken only when it lands on
// walkable ground further along than walking got.
bool CharacterMover::StepUp(Vec3 start, Vec3 motion, const Tuning& tuning, const Attempt& walked,
                            Attempt& out) {
    const Vec3 across(motion.x, 0.0f, motion.z);
    const float length = glm::length(across);
    const float rise = tuning.stepOffset - tuning.skin;  // standing, the capsule floats skinWidth up
    if (length < kShortest || rise <= 0.0f) return false;
    out.Reset(start);
    Slide(out, kUp * rise, Pass::Vertical, tuning);
    Slide(out, across, Pass::WallsOnly, tuning);
    const Vec3 direction = across / length;
    const float drop = out.position.y - start.y + std::max(-motion.y, 0.0f);
    const float reach = drop + tuning.skin;
    PhysicsWorld::SweepHit hit;
    if (Sweep(out.position, -kUp * reach, tuning, hit)) {
        const auto& capsule = static_cast<const btCapsuleShape&>(*shape());
        const float ground = start.y - capsule.getHalfHeight() - capsule.getRadius() - tuning.skin;
        if (hit.normal.y < tuning.minWalkableUp && !OnStepEdge(hit.point, direction, ground, tuning))
            return false;
        const float travel = Travel(hit.fraction * reach, drop, tuning.skin);
        out.position.y -= travel;
        Note(out, hit, -kUp, std::max(travel, 0.0f));
    } else {
        out.position.y -= drop;
    }
    return glm::dot(out.position - start, direction) >
           glm::dot(walked.position - start, direction) + kSweepNoise;
}

void CharacterMover::Slide(Attempt& attempt, Vec3 motion, Pass pass, const Tuning& tuning) {
    Vec3 remaining = motion;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < kShortest) return;
        const Vec3 direction = remaining / length;
        // The sweep reaches skinWidth further, so the mover stops that far short of what it meets
        // and still counts it as touching.
        const float reach = length + tuning.skin;
        PhysicsWorld::SweepHit hit;
        if (!Sweep(attempt.position, direction * reach, tuning, hit)) {
            attempt.position += remaining;
            return;
        }
        const float travel = Travel(hit.fraction * reach, length, tuning.skin);
        if (std::abs(travel) > kSweepNoise) attempt.position += direction * travel;
        Note(attempt, hit, direction, std::max(travel, 0.0f));
        const Vec3 rest = direction * (length - std::max(travel, 0.0f));
        const Vec3 n = hit.normal;
        const bool walkable = n.y >= tuning.minWalkableUp;
        if (pass == Pass::Vertical) {
            if (walkable || n.y < 0.0f) return;  // landed, or bumped the head
            remaining = Along(rest, n);          // too steep to stand on: down along it
            continue;
        }
        if (pass == Pass::Walk && walkable) {
            remaining = Along(rest, n);  // up or along a slope it can walk
            continue;
        }
        // A wall, a slope too steep or the edge of a step: it stops the sideways motion and never
        // lifts it (the step pass decides about climbing).
        Vec3 wall(n.x, 0.0f, n.z);
        if (glm::dot(wall, wall) < 1e-8f) return;
        wall = glm::normalize(wall);
        attempt.blocked = true;
        remaining = Along(rest, wall);
    }
}

// A round foot on the edge of a step touches it at a slant, as it would a steep slope. What tells
// them apart is the surface just past the edge: walkable, and no higher than stepOffset above the
// ground the move started from.
bool CharacterMover::OnStepEdge(Vec3 edge, Vec3 direction, float ground, const Tuning& tuning) {
    const btSphereShape probe(0.005f);
    const Vec3 above = edge + direction * kEdgeProbe + kUp * tuning.stepOffset;
    PhysicsWorld::SweepHit top;
    if (!physics()->Sweep(probe, above, above - kUp * (2.0f * tuning.stepOffset), bulletObject(),
                          tuning.layers, top))
        return false;
    return top.normal.y >= tuning.minWalkableUp && top.point.y - ground <= tuning.stepOffset + kSweepNoise;
}

bool CharacterMover::Sweep(Vec3 from, Vec3 motion, const Tuning& tuning, PhysicsWorld::SweepHit& hit) {
    return physics()->Sweep(static_cast<const btConvexShape&>(*shape()), from, from + motion, bulletObject(),
                            tuning.layers, hit);
}

void CharacterMover::Note(Attempt& attempt, const PhysicsWorld::SweepHit& hit, Vec3 direction,
                          float travelled) {
    const CollisionFlags part = hit.normal.y > kSideBand    ? CollisionFlags::Below
                                : hit.normal.y < -kSideBand ? CollisionFlags::Above
                                                            : CollisionFlags::Sides;
    attempt.flags = attempt.flags | part;
    for (const ControllerHit& seen : attempt.hits)
        if (seen.collider == hit.collider) return;
    ControllerHit h;
    h.controller = this;
    h.collider = hit.collider;
    h.body = hit.collider->attachedBody();
    h.point = hit.point;
    h.normal = hit.normal;
    h.moveDirection = direction;
    h.moveLength = travelled;
    attempt.hits.push_back(h);
}

void CharacterMover::Tell(const std::vector<ControllerHit>& hits) {
    for (const ControllerHit& hit : hits) {
        if (!tomb()->alive()) return;
        if (hit.collider->tomb()->alive())
            DeliverToComponents(object(), "OnControllerHit", [&](Component& c) { c.OnControllerHit(hit); });
    }
}

}  // namespace eng
