#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/registry.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/probe.h"

namespace test {

// A world with the physics service and builders for what physics tests place. Objects are built
// inactive and switched on once set up, as loading content does, so each enters the physics world
// with its final size.
struct PhysicsScene {
    PhysicsScene() {
        eng::RegisterPhysicsComponents(eng::ComponentRegistry::Global());
    }  // names in log lines

    std::unique_ptr<eng::World> owned = std::make_unique<eng::World>();
    eng::World& world = *owned;
    eng::PhysicsWorld physics{world};

    ~PhysicsScene() { owned.reset(); }  // the objects go before the service they talk to

    template <class Setup>
    eng::SceneObject& Make(std::string name, eng::Vec3 position, Setup setup,
                           eng::Transform* parent = nullptr) {
        eng::SceneObject& o = world.CreateObject(std::move(name));
        o.SetActive(false);
        if (parent != nullptr) o.transform().SetParent(parent, false);
        o.transform().localPosition = position;
        setup(o);
        o.SetActive(true);
        return o;
    }

    eng::SceneObject& Box(std::string name, eng::Vec3 position, eng::Vec3 size, int layer = 0,
                          bool trigger = false) {
        return Make(std::move(name), position, [&](eng::SceneObject& o) {
            o.layer = layer;
            auto& box = o.AddComponent<eng::BoxCollider>();
            box.size = size;
            box.isTrigger = trigger;
        });
    }

    eng::SceneObject& Floor(float top = 0.0f) { return Box("Floor", {0, top - 0.5f, 0}, {40, 1, 40}); }

    // A dynamic sphere (radius 0.5 m, 1 kg).
    eng::SceneObject& Ball(std::string name, eng::Vec3 position) {
        return Make(std::move(name), position, [](eng::SceneObject& o) {
            o.AddComponent<eng::SphereCollider>();
            o.AddComponent<eng::RigidBody>();
        });
    }

    void Frames(int count) { StepFrames(world, count); }
};

// Records the physics callbacks its object receives.
class ContactProbe : public eng::Component {
  public:
    std::vector<eng::Collision> collisions;
    std::vector<eng::Collider*> entered;
    std::vector<eng::Collider*> exited;
    std::vector<eng::ControllerHit> controllerHits;

    void OnCollisionEnter(const eng::Collision& c) override { collisions.push_back(c); }
    void OnTriggerEnter(eng::Collider& other) override { entered.push_back(&other); }
    void OnTriggerExit(eng::Collider& other) override { exited.push_back(&other); }
    void OnControllerHit(const eng::ControllerHit& hit) override { controllerHits.push_back(hit); }
};

}  // namespace test
