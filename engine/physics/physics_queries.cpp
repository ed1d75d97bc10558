// Ray, sphere and sweep queries. Rays run thousands of times a frame: they walk Bullet's broadphase
// tree themselves with exact tests for our primitives (see broadphase_walk.h, exact_shapes.h),
// allocate nothing on the way and find the collider straight from Bullet's user pointers.

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/physics/broadphase_walk.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"
#include "engine/physics/collider.h"
#include "engine/physics/exact_shapes.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"

namespace eng {

namespace {

constexpr float kFarthest = 1.0e5f;  // m: what "infinitely far" means for a ray in a level

// Queries look at layers one way: the object's layer must be in the query's mask. Bullet's own
// test is two-way, which would let the collision matrix hide objects from rays.
bool Wanted(const btBroadphaseProxy* proxy, std::uint32_t layers, int excludedRoles) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Bullet's filter group holds the object's layer bit. An excludedRoles of 0 leaves nothing
    // out.
    return (static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & layers) != 0 &&
           (object->getUserIndex2() & excludedRoles) == 0;
}

// For a body's compound Bullet reports the child's index here; for a mesh, a triangle's (unused).
int ChildIndex(const btCollisionWorld::LocalShapeInfo* info) {
    // Without shape info the answer is -1, the index RayAgainst also passes for a shape that is
    // not a compound.
    return info != nullptr ? info->m_triangleIndex : -1;
}

// A local normal only needs the rotation: moving the object does not change a direction.
btVector3 WorldNormal(const btVector3& normal, bool inWorldSpace, const btCollisionObject& object) {
    return inWorldSpace ? normal : object.getWorldTransform().getBasis() * normal;
}

// Ray hits from both paths: the exact tests offer theirs directly, Bullet's own test (meshes,
// and the reference path) through addSingleResult. Closest mode keeps the nearest and lowers
// m_closestHitFraction, which the walk reads as its reach; the other keeps every hit.
class RayHits final : public btCollisionWorld::RayResultCallback {
  public:
    struct Hit {
        Collider* collider = nullptr;
        float fraction = 1.0f;
        btVector3 normal{0, 0, 0};
    };

    RayHits(std::uint32_t layers, int excludedRoles, bool every)
        : layers_(layers), excludedRoles_(excludedRoles), every_(every) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Wanted(proxy, layers_, excludedRoles_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Offer(HitCollider(*r.m_collisionObject, ChildIndex(r.m_localShapeInfo), layers_), r.m_hitFraction,
              WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, *r.m_collisionObject));
        // Bullet takes the returned value as its new reach. In the mode that keeps every hit it
        // stays at 1, so the rest of the ray is still searched.
        return m_closestHitFraction;
    }

    void Offer(Collider* collider, btScalar fraction, const btVector3& normal) {
        // A hit without a collider is dropped before it can lower the reach, so it doesn't hide
        // what lies behind it.
        if (collider == nullptr) return;
        if (every_) {
            hits.push_back({collider, fraction, normal});
        } else if (fraction < m_closestHitFraction) {
            // The comparison is strict, so of two hits at the same fraction the first one offered
            // stays.
            m_closestHitFraction = fraction;
            closest = {collider, fraction, normal};
        }
    }

    std::uint32_t layers() const { return layers_; }

    Hit closest;
    std::vector<Hit> hits;

  private:
    std::uint32_t layers_;
    int excludedRoles_;
    bool every_;
};

// Contacts of a probe object against the world: it is not in the world itself.
class ProbeContacts : public btCollisionWorld::ContactResultCallback {
  public:
    ProbeContacts(const btCollisionObject& probe, std::uint32_t layers, int excludedRoles)
        : probe_(&probe), layers_(layers), excludedRoles_(excludedRoles) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // An object is never tested against itself, should the probe turn up among the candidates.
        return proxy->m_clientObject != probe_ && Wanted(proxy, layers_, excludedRoles_);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int indexA,
                             const btCollisionObjectWrapper* b, int, int indexB) override {
        // The probe can be on either side of the pair, so this is worked out for each contact.
        // Bullet's normal points from B towards A: it is the probe's way out as it stands when the
        // probe is A, and reversed when the probe is B.
        const bool probeIsA = a->getCollisionObject() == probe_;
        const btCollisionObject& other = *(probeIsA ? b : a)->getCollisionObject();
        if (Collider* hit = HitCollider(other, probeIsA ? indexB : indexA, layers_))
            Touch(*hit, point.getDistance(), probeIsA ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
        // Bullet makes no use of this value in contact tests.
        return 0;
    }

  protected:
    // normal: the way out for the probe.
    virtual void Touch(Collider& collider, float distance, const btVector3& normal) = 0;

  private:
    const btCollisionObject* probe_;
    std::uint32_t layers_;
    int excludedRoles_;
};

// Lists the colliders that a probe sphere touches, each once however many contact points it has.
// Bullet also reports points that are still slightly apart, so a distance above 0 doesn't count.
class SphereOverlaps final : public ProbeContacts {
  public:
    using ProbeContacts::ProbeContacts;
    std::vector<Collider*> found;

  private:
    void Touch(Collider& collider, float distance, const btVector3&) override {
        if (distance <= 0.0f && std::find(found.begin(), found.end(), &collider) == found.end())
            found.push_back(&collider);
    }
};

// Keeps the single deepest contact. distance starts at 0, so points that are apart or just
// touching are passed over: of 0.01, -0.02 and -0.05 m the last one stays. If it is still 0
// afterwards, nothing overlapped.
class DeepestContact final : public ProbeContacts {
  public:
    using ProbeContacts::ProbeContacts;
    float distance = 0.0f;
    btVector3 normal{0, 0, 0};

  private:
    void Touch(Collider&, float d, const btVector3& n) override {
        if (d >= distance) return;
        distance = d;
        normal = n;
    }
};

// Keeps the nearest thing that blocks a moving shape. Triggers don't block, and neither does the
// moving object itself.
class ClosestSweep final : public btCollisionWorld::ConvexResultCallback {
  public:
    ClosestSweep(const btCollisionObject& self, std::uint32_t layers, const btVector3& direction)
        : self_(&self), layers_(layers), direction_(direction) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return proxy->m_clientObject != self_ && Wanted(proxy, layers_, kRoleTrigger);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // direction_ has unit length, so the dot product with this world-space normal is a cosine:
        // -1 when moving straight into a surface, 0 along it and 1 away from it.
        const btVector3 n = WorldNormal(r.m_hitNormalLocal, normalInWorldSpace, *r.m_hitCollisionObject);
        // Touching something while moving away from it or along it is no block.
        if (n.dot(direction_) > -1e-3f) return m_closestHitFraction;
        Collider* hit = HitCollider(*r.m_hitCollisionObject, ChildIndex(r.m_localShapeInfo), layers_);
        // Returning the old reach makes Bullet go on as if this hit had not happened, so something
        // farther along can still block.
        if (hit == nullptr) return m_closestHitFraction;
        // There is no comparison with the earlier hit because Bullet only reports hits within the
        // current reach, which each accepted hit lowers.
        m_closestHitFraction = r.m_hitFraction;
        collider = hit;
        normal = n;
        point = r.m_hitPointLocal;  // Bullet gives this one in world space
        return r.m_hitFraction;
    }

    Collider* collider = nullptr;
    btVector3 normal;
    btVector3 point;

  private:
    const btCollisionObject* self_;
    std::uint32_t layers_;
    btVector3 direction_;
};

// A usable ray becomes Bullet's two end points; anything else finds nothing.
bool Segment(const Ray& ray, float maxDistance, btVector3& from, btVector3& to, float& length) {
    const float squared = glm::dot(ray.direction, ray.direction);
    // The last two tests are negated so that NaN fails them as well.
    if (!Finite(ray.origin) || !Finite(ray.direction) || !(squared > 1e-12f) || !(maxDistance > 0.0f))
        return false;
    // An infinite maxDistance is allowed and is cut down here, which keeps the end point finite.
    length = std::min(maxDistance, kFarthest);
    from = ToBullet(ray.origin);
    // The direction need not have unit length. For (0, 0, 2) and a length of 10 the factor is 10 /
    // 2 = 5, which puts the end point 10 m along z.
    to = ToBullet(ray.origin + ray.direction * (length / std::sqrt(squared)));
    return true;
}

RaycastHit MakeHit(Collider& collider, const btVector3& from, const btVector3& to, float fraction,
                   const btVector3& normal, float length) {
    RaycastHit hit;
    hit.point = FromBullet(from.lerp(to, fraction));
    // safeNormalize changes the vector it is called on, so it works on a copy.
    hit.normal = FromBullet(btVector3(normal).safeNormalize());
    // The fraction runs over the whole segment: 0.25 of a 40 m ray is 10 m.
    hit.distance = fraction * length;
    hit.collider = &collider;
    hit.body = collider.attachedBody();
    hit.object = &collider.object();
    // object is the one that carries the collider, bodyObject the one that carries the body it
    // belongs to. They differ when a collider sits on another object than its body, and are the
    // same when there is no body.
    hit.bodyObject = hit.body != nullptr ? &hit.body->object() : hit.object;
    return hit;
}

// The ray against one object the walk found: closed forms for primitives and for bodies made of
// them, Bullet's own test for the rest (meshes).
void RayAgainst(const btCollisionObject& object, const Segment01& s, const btVector3& to, RayHits& hits) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    btScalar t;
    btVector3 normal;
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool exact = true;
        // Each child is tested with the reach as it stands now, so in closest mode a hit on one
        // child already shortens the ray for the next.
        for (int i = 0; i < compound.getNumChildShapes() && exact; ++i) {
            const btTransform childPose = pose * compound.getChildTransform(i);
            switch (RayEntry(*compound.getChildShape(i), childPose, s.from, s.delta,
                             hits.m_closestHitFraction, t, normal)) {
                case ShapeAnswer::Hit:
                    // The child's index tells HitCollider which of the body's colliders this shape
                    // belongs to.
                    hits.Offer(HitCollider(object, i, hits.layers()), t, normal);
                    break;
                case ShapeAnswer::NotExact:
                    // One unknown child sends the whole object to Bullet's test below. Children
                    // already hit may then be offered again: closest mode keeps the nearest, and
                    // RaycastAll keeps one hit per collider.
                    exact = false;
                    break;
                case ShapeAnswer::Miss:
                    break;
            }
        }
        if (exact) return;
    } else {
        switch (RayEntry(shape, pose, s.from, s.delta, hits.m_closestHitFraction, t, normal)) {
            case ShapeAnswer::Hit:
                return hits.Offer(HitCollider(object, -1, hits.layers()), t, normal);
            case ShapeAnswer::Miss:
                return;
            case ShapeAnswer::NotExact:
                break;
        }
    }
    // Bullet wants two poses, but a ray only uses their origins, so the rotation is left at
    // identity.
    const btTransform fromPose(btQuaternion::getIdentity(), s.from), toPose(btQuaternion::getIdentity(), to);
    btCollisionWorld::rayTestSingle(fromPose, toPose, const_cast<btCollisionObject*>(&object), &shape, pose,
                                    hits);
}

// Returns false when the closed forms can't settle this object, and the caller must then ask
// Bullet. Colliders already added stay in found, so the caller has to expect the same ones again.
bool SphereAgainst(const btCollisionObject& object, const btVector3& centre, btScalar radius,
                   std::uint32_t layers, std::vector<Collider*>& found) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btTransform& pose = object.getWorldTransform();
    const auto add = [&](Collider* collider) {
        // Several children may lead to the same collider, so it is added only if it is not there
        // yet.
        if (collider != nullptr && std::find(found.begin(), found.end(), collider) == found.end())
            found.push_back(collider);
    };
    if (!shape.isCompound()) {
        const ShapeAnswer answer = SphereTouches(shape, pose, centre, radius);
        if (answer == ShapeAnswer::Hit) add(HitCollider(object, -1, layers));
        return answer != ShapeAnswer::NotExact;
    }
    const auto& compound = static_cast<const btCompoundShape&>(shape);
    for (int i = 0; i < compound.getNumChildShapes(); ++i) {
        const ShapeAnswer answer =
            SphereTouches(*compound.getChildShape(i), pose * compound.getChildTransform(i), centre, radius);
        // Giving up at the first unknown child is enough, since Bullet's test then covers all the
        // children.
        if (answer == ShapeAnswer::NotExact) return false;
        if (answer == ShapeAnswer::Hit) add(HitCollider(object, i, layers));
    }
    return true;
}

// The walk over the broadphase visits only what the layers and roles let through, nearest first,
// and (in closest mode) the reach it reads shrinks with every hit.
void CastRay(const btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to, RayHits& hits) {
    const Segment01 s = MakeSegment01(from, to);
    WalkAlongSegment(broadphase, s, hits.m_closestHitFraction, [&](btBroadphaseProxy* proxy) {
        // The walk itself knows nothing of layers or roles, so the filter that Bullet's rayTest
        // would apply is asked here, before any shape is tested.
        if (hits.needsCollision(proxy))
            RayAgainst(*static_cast<const btCollisionObject*>(proxy->m_clientObject), s, to, hits);
    });
}

// Objects come out of the tree in an order that depends on its layout. Sorting by creation gives
// callers a stable order, and the same one from both overlap queries.
void ByCreation(std::vector<Collider*>& colliders) {
    std::sort(colliders.begin(), colliders.end(),
              [](const Collider* a, const Collider* b) { return a->creationOrder() < b->creationOrder(); });
}

}  // namespace

// Only kDefaultMask stands for the setting. Any other mask is used as given, and a mask of 0 finds
// nothing.
std::uint32_t PhysicsWorld::QueryLayers(std::uint32_t layerMask) const {
    return layerMask == kDefaultMask ? settings_.defaultQueryMask : layerMask;
}

int PhysicsWorld::ExcludedRoles(QueryTriggers triggers) const {
    // An explicit choice wins over the setting: queriesHitTriggers is read only for UseSetting.
    const bool hitTriggers = triggers == QueryTriggers::Collide ||
                             (triggers == QueryTriggers::UseSetting && settings_.queriesHitTriggers);
    return hitTriggers ? 0 : kRoleTrigger;
}

// Finds the nearest collider along the ray. hit is written only when the answer is true, so after
// a miss it still holds what the caller put there.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, RaycastHit& hit, std::uint32_t layerMask,
                           QueryTriggers triggers) const {
    btVector3 from, to;
    float length;
    if (!Segment(ray, maxDistance, from, to, length)) return false;
    RayHits result(QueryLayers(layerMask), ExcludedRoles(triggers), false);
    CastRay(*broadphase_, from, to, result);
    if (result.closest.collider == nullptr) return false;
    hit = MakeHit(*result.closest.collider, from, to, result.closest.fraction, result.closest.normal, length);
    return true;
}

// The same query as Raycast through Bullet's own rayTest. Everything but the search is shared, so
// a difference between the two comes from the walk or the exact tests.
bool PhysicsWorld::RaycastByBullet(const Ray& ray, float maxDistance, RaycastHit& hit,
                                   std::uint32_t layerMask, QueryTriggers triggers) const {
    btVector3 from, to;
    float length;
    if (!Segment(ray, maxDistance, from, to, length)) return false;
    RayHits result(QueryLayers(layerMask), ExcludedRoles(triggers), false);
    dynamics_->rayTest(from, to, result);
    if (result.closest.collider == nullptr) return false;
    hit = MakeHit(*result.closest.collider, from, to, result.closest.fraction, result.closest.normal, length);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) const {
    btVector3 from, to;
    float length;
    if (!Segment(ray, maxDistance, from, to, length)) return {};
    // In this mode the reach never shrinks, so objects behind the first hit are found too.
    RayHits result(QueryLayers(layerMask), ExcludedRoles(triggers), true);
    CastRay(*broadphase_, from, to, result);
    // A mesh is hit once per face the ray crosses: each collider counts once, where it is nearest.
    std::sort(result.hits.begin(), result.hits.end(),
              [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> hits;
    // The hits are sorted nearest first, so the first one seen for a collider is its nearest. A
    // mesh at 0.2 and 0.7 with a box at 0.5 gives two results, at 0.2 and 0.5.
    for (const auto& h : result.hits) {
        const bool seen = std::any_of(hits.begin(), hits.end(),
                                      [&](const RaycastHit& x) { return x.collider == h.collider; });
        if (!seen) hits.push_back(MakeHit(*h.collider, from, to, h.fraction, h.normal, length));
    }
    return hits;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    // An infinite radius passes the > 0 test, so it needs its own.
    if (!Finite(centre) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    const std::uint32_t layers = QueryLayers(layerMask);
    const int excluded = ExcludedRoles(triggers);
    const btVector3 c = ToBullet(centre);
    std::vector<Collider*> found;
    // Objects that the closed forms can't settle are put aside during the walk. The Bullet probe
    // is then set up once, and only if there are any.
    std::vector<const btCollisionObject*> inexact;
    // The walk takes the box around the sphere, so it also offers objects that only reach into the
    // box's corners. SphereAgainst or Bullet's test sorts those out.
    WalkOverlapping(*broadphase_, c - btVector3(radius, radius, radius),
                    c + btVector3(radius, radius, radius), [&](btBroadphaseProxy* proxy) {
                        if (!Wanted(proxy, layers, excluded)) return;
                        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                        if (!SphereAgainst(*object, c, radius, layers, found)) inexact.push_back(object);
                    });
    if (!inexact.empty()) {
        btSphereShape sphere(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&sphere);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), c));
        SphereOverlaps result(probe, layers, excluded);
        for (const btCollisionObject* object : inexact)
            dynamics_->contactPairTest(&probe, const_cast<btCollisionObject*>(object), result);
        // A compound may have had some children added before an unknown one stopped the exact
        // test, so Bullet can report colliders that are already in found.
        for (Collider* collider : result.found)
            if (std::find(found.begin(), found.end(), collider) == found.end()) found.push_back(collider);
    }
    ByCreation(found);
    return found;
}

// The same query as OverlapSphere, left entirely to Bullet's contactTest, with the same input
// checks and the same order of results.
std::vector<Collider*> PhysicsWorld::OverlapSphereByBullet(Vec3 centre, float radius, std::uint32_t layerMask,
                                                           QueryTriggers triggers) const {
    if (!Finite(centre) || !(radius > 0.0f) || !std::isfinite(radius)) return {};
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    SphereOverlaps result(probe, QueryLayers(layerMask), ExcludedRoles(triggers));
    dynamics_->contactTest(&probe, result);
    ByCreation(result.found);
    // found is a member of a local object, which return would copy without the move.
    return std::move(result.found);
}

// Moves a convex shape in a straight line and reports the first thing that blocks it. hit is left
// alone when nothing does.
bool PhysicsWorld::Sweep(const btConvexShape& shape, Vec3 from, Vec3 to, const btCollisionObject& self,
                         std::uint32_t layers, SweepHit& hit) const {
    const btVector3 start = ToBullet(from);
    const btVector3 end = ToBullet(to);
    const btVector3 travel = end - start;
    // Squared again: a move shorter than 1e-6 m hits nothing. It also has no usable direction,
    // which normalized() below needs.
    if (travel.length2() < 1e-12f) return false;
    ClosestSweep result(self, layers, travel.normalized());
    // The same rotation at both ends means the shape slides without turning and is always tested
    // unrotated.
    const btQuaternion upright = btQuaternion::getIdentity();
    dynamics_->convexSweepTest(&shape, btTransform(upright, start), btTransform(upright, end), result);
    if (result.collider == nullptr) return false;
    // The part of the way from from to to that is free: 0.5 on a 2 m move means contact after 1 m.
    hit.fraction = result.m_closestHitFraction;
    hit.point = FromBullet(result.point);
    hit.normal = FromBullet(result.normal.safeNormalize());
    hit.collider = result.collider;
    return true;
}

// Finds the shortest way out of the deepest overlap, leaving triggers aside. push answers that one
// contact only, so an object stuck in two walls may still overlap the other after moving by it.
bool PhysicsWorld::DeepestPenetration(btCollisionObject& object, std::uint32_t layers, Vec3& push) const {
    DeepestContact result(object, layers, kRoleTrigger);
    dynamics_->contactTest(&object, result);
    if (result.distance >= 0.0f) return false;
    // The distance is negative here, so its negation is the depth: a normal of (0, 1, 0) at -0.05
    // m gives a push of (0, 0.05, 0).
    push = FromBullet(result.normal * -result.distance);
    return true;
}

}  // namespace eng
