#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"

class btDispatcher;

namespace eng {

class Collider;
class Component;
class SceneObject;

// Runs hook on every live component of target (disabled ones too, so a component can enable
// itself in response), each guarded so one failing component doesn't stop the rest.
void DeliverToComponents(SceneObject& target, const char* hook, const std::function<void(Component&)>& call);

// Turns the contact manifolds Bullet leaves after a step into collision-enter and trigger
// enter/exit callbacks. Nothing runs while Bullet steps: the callbacks are queued and delivered
// after it, so they may change the scene freely.
class ContactEvents {
  public:
    void Collect(btDispatcher& dispatcher);
    void Deliver();
    // The collider left the physics world: its contacts end without callbacks.
    void Forget(const Collider& collider);

  private:
    struct Contact {
        std::uint64_t first = 0;  // creation orders, first < second
        std::uint64_t second = 0;
        Collider* a = nullptr;  // the one with the first creation order
        Collider* b = nullptr;
        bool trigger = false;
        float distance = 0.0f;  // m, negative when overlapping
        Vec3 point{0.0f};
        Vec3 normal{0.0f};            // from b towards a
        Vec3 relativeVelocity{0.0f};  // b's minus a's, before the step
        bool SamePair(const Contact& o) const { return first == o.first && second == o.second; }
        bool operator<(const Contact& o) const;
    };
    enum class Kind { CollisionEnter, TriggerEnter, TriggerExit };
    struct Event {
        Kind kind;
        Ref<Collider> a;
        Ref<Collider> b;
        Contact contact;
    };

    void Gather(btDispatcher& dispatcher);  // into found_, sorted, one per pair (the deepest)
    void Send(const Event& event);

    std::vector<Contact> touching_;  // as of the last step, sorted
    std::vector<Contact> found_;
    std::vector<Contact> kept_;
    std::vector<Event> queue_;
};

}  // namespace eng
