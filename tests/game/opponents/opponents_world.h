#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/runtime.h"
#include "game/mission/game_play_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/opponents/look_at_chest_and_object_script.h"
#include "game/registry.h"
#include "tests/support/probe.h"

namespace test {

using eng::Vec2;
using eng::Vec3;

inline float FlatDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A small town square for opponents: a world with physics and navigation over a flat walkable
// floor, and builders for humanoids put together the way the templates are (root capsule, body
// and agent, one ragdoll limb on a body of its own). The services outlive the world's objects.
struct OpponentsWorld {
    eng::NavigationService navigation;
    std::unique_ptr<eng::World> owned = std::make_unique<eng::World>();
    eng::World& world = *owned;
    eng::PhysicsWorld physics{world};

    explicit OpponentsWorld(float floorSide = 40.0f) {
        eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
        game::RegisterGameComponents(eng::ComponentRegistry::Global());
        navigation.Install(world);
        eng::NavGeometry floor;
        floor.AddQuad(Vec3(0.0f), Vec2(floorSide));
        navigation.SetNavMesh(eng::NavMesh::Build(floor, {}));
    }
    ~OpponentsWorld() { owned.reset(); }

    eng::SceneObject& Point(Vec3 at, std::string name = "Point") {
        eng::SceneObject& o = world.CreateObject(std::move(name));
        o.transform().SetPosition(at);
        return o;
    }

    // Built inactive and switched on once complete, as content is, so creation sees every part.
    template <class Setup>
    eng::SceneObject& Make(std::string name, Vec3 at, Setup setup) {
        eng::SceneObject& o = world.CreateObject(std::move(name));
        o.SetActive(false);
        o.transform().SetPosition(at);
        setup(o);
        o.SetActive(true);
        return o;
    }

    // The parts every humanoid has; the limb is the ragdoll's second body.
    void Humanoid(eng::SceneObject& o) {
        o.AddComponent<eng::CapsuleCollider>().center = Vec3(0, 1, 0);
        o.AddComponent<eng::RigidBody>();
        auto& agent = o.AddComponent<eng::NavAgent>();
        agent.radius = 0.4f;
        agent.acceleration = 100.0f;
        auto& anim = o.AddComponent<eng::Animator>();
        anim.parameters = {{"Movement", eng::ParameterKind::Int},
                           {"Bikeer", eng::ParameterKind::Bool},
                           {"Fire", eng::ParameterKind::Bool}};
        eng::SceneObject& limb = world.CreateObject("Limb");
        limb.transform().SetParent(&o.transform(), false);
        limb.transform().localPosition = Vec3(0.3f, 1.4f, 0.0f);
        limb.AddComponent<eng::SphereCollider>().radius = 0.1f;
        limb.AddComponent<eng::RigidBody>();
    }

    game::Enemy& Enemy(Vec3 at, game::Enemy::Behaviour behaviour, eng::SceneObject* target,
                       bool marksman = true) {
        game::Enemy* enemy = nullptr;
        Make("Enemy", at, [&](eng::SceneObject& o) {
            Humanoid(o);
            if (marksman) o.AddComponent<game::LookAtChestAndObjectScript>().SetEnabled(false);
            enemy = &o.AddComponent<game::Enemy>();
            enemy->behaviour = behaviour;
            enemy->WalkSpeed = 3.0f;
            enemy->RunSpeed = 6.0f;
            enemy->StopDistance = 3.0f;
            if (target != nullptr) enemy->Target = &target->transform();
        });
        return *enemy;
    }

    game::Civilians& Civilian(Vec3 at, float radius = 6.0f) {
        game::Civilians* civilian = nullptr;
        Make("Civilian", at, [&](eng::SceneObject& o) {
            Humanoid(o);
            civilian = &o.AddComponent<game::Civilians>();
            civilian->behaviour = game::Civilians::Behaviour::MoveRandomly;
            civilian->WalkSpeed = 3.0f;
            civilian->Radius = radius;
        });
        return *civilian;
    }

    // A mission controller with no modes: every kill report counts in TotalKills, and a failure
    // sequence marks its result.
    game::GamePlayScript& Controller() {
        return world.CreateObject("GameController").AddComponent<game::GamePlayScript>();
    }

    void Frames(int count) { StepFrames(world, count); }
    void Seconds(double s) { Frames(static_cast<int>(s * 60.0 + 0.5)); }
};

inline int Movement(game::Enemy& e) {
    return e.rig.anim->GetInteger("Movement");
}
inline int Movement(game::Civilians& c) {
    return c.rig.anim->GetInteger("Movement");
}

}  // namespace test
