/*
 * Turns the difference between two steps' contacts into callbacks on components. Collect has
 * Gather read Bullet's manifolds into found_, one contact per collider pair, then merges that list
 * with touching_ from the step before and queues an event for each change that is reported.
 * Deliver sends the queue to the objects on both sides, so it runs after Collect and outside
 * Bullet's step. Both lists are sorted by creation order: the merge needs that, and it keeps the
 * order of callbacks independent of Bullet's order.
 */
#include "engine/physics/contact_events.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigid_body.h"

namespace eng {

namespace {
// Triggers touch while they really overlap. Solid contacts begin as soon as Bullet keeps a contact
// point for the pair, which it does from a couple of centimetres out, when its solver starts to
// act: so the relative velocity is the one before the impact, and a resting body is one contact.
bool Touching(bool trigger, float distance) {
    // At 0.01 m apart a solid pair already counts as touching, a trigger pair does not.
    return !trigger || distance <= 0.0f;
}

// Compares first, then second: (2, 9) comes before (3, 4), and (3, 4) before (3, 7). The sort and
// the merge in Collect must use the same order.
bool PairBefore(std::uint64_t firstA, std::uint64_t secondA, std::uint64_t firstB, std::uint64_t secondB) {
    return firstA != firstB ? firstA < firstB : secondA < secondB;
}
}  // namespace

void DeliverToComponents(SceneObject& target, const char* hook, const std::function<void(Component&)>& call) {
    const auto& components = target.components();
    // The size is read again on each turn and components are reached by index, so the walk copes
    // with a list that grows during a callback.
    for (size_t i = 0; i < components.size() && !target.destroyed(); ++i) {
        Component& c = *components[i];
        if (c.tomb()->alive()) target.world().Guard(c, hook, [&] { call(c); });
    }
}

// Contacts of one pair sort deepest first, so that std::unique in Gather keeps the deepest: of
// 0.01, -0.02 and -0.05 m the one at -0.05 m stays.
bool ContactEvents::Contact::operator<(const Contact& o) const {
    if (!SamePair(o)) return PairBefore(first, second, o.first, o.second);
    return distance < o.distance;
}

void ContactEvents::Gather(btDispatcher& dispatcher) {
    // A collider without a body counts as standing still. For a body the saved velocity is used,
    // because the solver has already changed the current one by now.
    auto velocityOf = [](const Collider& c) {
        const RigidBody* body = c.attachedBody();
        return body != nullptr ? body->velocityBeforeStep_ : Vec3(0.0f);
    };
    found_.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject& objectA = *manifold.getBody0();
        const btCollisionObject& objectB = *manifold.getBody1();
        // The role bits of both objects are joined, so a trigger on either side makes it a trigger
        // pair.
        const int roles = objectA.getUserIndex2() | objectB.getUserIndex2();
        const bool trigger = (roles & kRoleTrigger) != 0;
        if (!trigger && (roles & kRoleMover) != 0) continue;  // the mover reports its own touches
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            // The contact's index picks the child of a compound, so the collider that was touched
            // is found and not just its body. The mask ~0u leaves no layer out.
            Collider* a = HitCollider(objectA, point.m_index0, ~0u);
            Collider* b = HitCollider(objectB, point.m_index1, ~0u);
            if (a == nullptr || b == nullptr || a == b) continue;
            Contact c;
            c.trigger = trigger;
            c.distance = point.getDistance();
            c.point = FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            c.normal = FromBullet(point.m_normalWorldOnB);
            c.relativeVelocity = velocityOf(*b) - velocityOf(*a);
            // The older collider becomes a, so a pair is recognised in the next step whichever way
            // round Bullet lists it. Swapping the sides reverses both vectors.
            if (a->creationOrder() > b->creationOrder()) {
                std::swap(a, b);
                c.normal = -c.normal;
                c.relativeVelocity = -c.relativeVelocity;
            }
            c.a = a;
            c.b = b;
            c.first = a->creationOrder();
            c.second = b->creationOrder();
            found_.push_back(c);
        }
    }
    // std::unique only drops neighbours, so the sort has to come first.
    std::sort(found_.begin(), found_.end());
    found_.erase(std::unique(found_.begin(), found_.end(),
                             [](const Contact& x, const Contact& y) { return x.SamePair(y); }),
                 found_.end());
}

void ContactEvents::Collect(btDispatcher& dispatcher) {
    Gather(dispatcher);
    // The event holds Refs beside the contact's raw pointers, because a callback sent earlier may
    // destroy a collider. Send goes by the Refs.
    auto queue = [this](Kind kind, const Contact& c) {
        queue_.push_back({kind, Ref<Collider>(c.a), Ref<Collider>(c.b), c});
    };
    kept_.clear();
    auto was = touching_.begin();
    for (const Contact& now : found_) {
        // Pairs that sort before this one have ended. With (1, 2) and (3, 4) in touching_ and (3,
        // 4) found first, (1, 2) is passed here and reported if it was a trigger.
        for (; was != touching_.end() && PairBefore(was->first, was->second, now.first, now.second); ++was)
            if (was->trigger) queue(Kind::TriggerExit, *was);
        const bool before = was != touching_.end() && was->SamePair(now);
        if (before) ++was;
        const bool touching = Touching(now.trigger, now.distance);
        if (touching) kept_.push_back(now);
        if (touching && !before) queue(now.trigger ? Kind::TriggerEnter : Kind::CollisionEnter, now);
        // Only a trigger pair can be found without touching, so the kind needs no test here.
        if (!touching && before) queue(Kind::TriggerExit, now);
    }
    for (; was != touching_.end(); ++was)
        if (was->trigger) queue(Kind::TriggerExit, *was);
    // kept_ was filled in the order of found_, so touching_ stays sorted for the next merge.
    touching_.swap(kept_);
}

void ContactEvents::Forget(const Collider& collider) {
    // Has to run while the collider still exists: touching_ holds raw pointers, which Collect
    // would otherwise turn into Refs for an exit event.
    std::erase_if(touching_, [&](const Contact& c) { return c.a == &collider || c.b == &collider; });
}

// Callbacks can't queue more (only a step collects), so the queue is read in place.
void ContactEvents::Deliver() {
    for (const Event& e : queue_) Send(e);
    queue_.clear();
}

void ContactEvents::Send(const Event& e) {
    // Either side may leave the world during an earlier callback: after that nothing is said
    // about it.
    auto live = [&] {
        const Collider* a = e.a.get();
        const Collider* b = e.b.get();
        return a != nullptr && b != nullptr && a->inPhysicsWorld() && b->inPhysicsWorld();
    };
    for (int side = 0; side < 2; ++side) {
        if (!live()) return;
        Collider& self = side == 0 ? *e.a : *e.b;
        Collider& other = side == 0 ? *e.b : *e.a;
        // The stored normal points from b towards a. With the sign, each side gets a normal that
        // points towards itself and the velocity of the other relative to it.
        const float sign = side == 0 ? 1.0f : -1.0f;
        Collision collision;
        collision.collider = &other;
        collision.body = other.attachedBody();
        collision.object = collision.body != nullptr ? &collision.body->object() : &other.object();
        collision.point = e.contact.point;
        collision.normal = sign * e.contact.normal;
        collision.relativeVelocity = sign * e.contact.relativeVelocity;
        const char* hook = e.kind == Kind::CollisionEnter ? "OnCollisionEnter"
                           : e.kind == Kind::TriggerEnter ? "OnTriggerEnter"
                                                          : "OnTriggerExit";
        auto call = [&](Component& c) {
            if (e.kind == Kind::CollisionEnter)
                c.OnCollisionEnter(collision);
            else if (e.kind == Kind::TriggerEnter)
                c.OnTriggerEnter(other);
            else
                c.OnTriggerExit(other);
        };
        // The collider's own object hears of it, then its body's object if that is another one.
        SceneObject& own = self.object();
        DeliverToComponents(own, hook, call);
        // The callbacks just made may have removed either collider, so the body is looked up only
        // after asking again.
        if (!live()) return;
        RigidBody* body = self.attachedBody();
        if (body != nullptr && &body->object() != &own) DeliverToComponents(body->object(), hook, call);
    }
}

}  // namespace eng
