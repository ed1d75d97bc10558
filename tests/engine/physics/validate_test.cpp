/*
 * Puts one bad value at a time into a physics component and checks what is reported about it. The
 * table drives two tests: one validates a component that belongs to no object and compares the
 * exact problem text, the other runs the same fault in a live scene and counts log lines.
 * Components are created by content name through the global registry, so it must be filled before
 * they are made. Two further tests check that defaults validate as expected and that components
 * cope with a world that has no physics.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "engine/core/field_limits.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_mover.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/registry.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::Component;
using eng::SceneObject;
using eng::Vec3;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// The spoil callback takes the base class so that one table can hold every component type; problem
// is the whole expected line, compared exactly.
struct BadValue {
    const char* name;
    const char* type;  // content name
    std::function<void(Component&)> spoil;
    const char* problem;
};

// Adapts a callback on a concrete type to one on Component. The cast is unchecked, so T must be
// the class that the row's content name creates. Callers spell T out because it can't be deduced
// from a generic lambda.
template <class T>
std::function<void(Component&)> Spoil(std::function<void(T&)> f) {
    return [f](Component& c) { f(static_cast<T&>(c)); };
}

// A row must leave its component with exactly one problem. The last row changes nothing, because a
// new hinge joint already lacks its connected body.
const BadValue kBadValues[] = {
    {"NegativeRadius", "SphereCollider", Spoil<eng::SphereCollider>([](auto& c) { c.radius = -1; }),
     "radius: expected > 0, found -1"},
    {"ZeroLengthCapsule", "CapsuleCollider", Spoil<eng::CapsuleCollider>([](auto& c) { c.height = 0; }),
     "height: expected > 0, found 0"},
    {"CapsuleAlongNoAxis", "CapsuleCollider", Spoil<eng::CapsuleCollider>([](auto& c) { c.direction = 3; }),
     "direction: expected 0, 1 or 2, found 3"},
    {"FlatBox", "BoxCollider", Spoil<eng::BoxCollider>([](auto& c) { c.size = Vec3(1, -2, 1); }),
     "size: expected > 0 on each axis, found (1, -2, 1)"},
    {"CentreNotANumber", "BoxCollider", Spoil<eng::BoxCollider>([](auto& c) { c.center = Vec3(kNan, 0, 0); }),
     "center: expected finite numbers, found (nan, 0, 0)"},
    {"NegativeMass", "RigidBody", Spoil<eng::RigidBody>([](auto& c) { c.mass = -1; }),
     "mass: expected > 0, found -1"},
    {"DragNotANumber", "RigidBody", Spoil<eng::RigidBody>([](auto& c) { c.drag = kNan; }),
     "drag: expected >= 0, found nan"},
    {"MeshIndexOutOfRange", "MeshCollider", Spoil<eng::MeshCollider>([](auto& c) {
         // Three vertices allow indices 0 to 2, so the 5 below is the one out of range.
         c.vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
         c.triangles = {0, 1, 5};
     }),
     "triangles: expected indices from 0 to 2, found 5"},
    {"UnknownPrimitive", "MeshCollider", Spoil<eng::MeshCollider>([](auto& c) { c.primitive = "torus"; }),
     "primitive: expected plane or cube, found 'torus'"},
    {"MoverWithNoRadius", "CharacterMover", Spoil<eng::CharacterMover>([](auto& c) { c.radius = 0; }),
     "radius: expected > 0, found 0"},
    {"MoverSlopeBeyondUpright", "CharacterMover",
     Spoil<eng::CharacterMover>([](auto& c) { c.slopeLimit = 120; }),
     "slopeLimit: expected 0 to 90, found 120"},
    {"JointToNothing", "HingeJoint", [](Component&) {}, "connectedBody: expected a RigidBody, found none"},
};

// Through the global registry, which names the component types in problem lines.
std::unique_ptr<Component> Make(const BadValue& c) {
    // Runs for every case, and again when a PhysicsScene is built, so registering the same types
    // repeatedly has to work.
    eng::RegisterPhysicsComponents(eng::ComponentRegistry::Global());
    return eng::ComponentRegistry::Global().Create(c.type);
}

class BadValues : public ::testing::TestWithParam<BadValue> {};

TEST_P(BadValues, ValidateNamesTheFieldAndTheValue) {
    std::unique_ptr<Component> component = Make(GetParam());
    // Ends the test here if the registry made nothing, before the pointer is followed.
    ASSERT_NE(component, nullptr);
    GetParam().spoil(*component);
    std::vector<std::string> problems;
    eng::CheckComponent(*component, problems);
    EXPECT_EQ(problems, std::vector<std::string>{GetParam().problem});
}

// In a running world the same values are clamped (or ignored) with one line per component, over
// many steps, and nothing breaks.
TEST_P(BadValues, AtRunTimeCostOneLogLineAndNoCrash) {
    eng::LogCapture log;
    {
        // The inner scope destroys the scene before the count below, so lines logged during
        // teardown are included; the log itself outlives it.
        test::PhysicsScene scene;
        scene.Floor();
        SceneObject& o = scene.Make("Bad", {0, 2, 0}, [&](SceneObject& obj) {
            // Spoiled inside the setup callback, while the object is still inactive, so the
            // component goes live with the bad value already in place.
            GetParam().spoil(obj.AddComponent(Make(GetParam())));
            // The std::string makes this compare text rather than pointers. Only a body gets the
            // extra sphere, which gives it a shape to collide with; the other rows go in alone.
            if (GetParam().type != std::string("RigidBody")) return;
            obj.AddComponent<eng::SphereCollider>();
        });
        for (int i = 0; i < 30; ++i) {
            // Only the mover rows get here. Calling Move every frame gives a bad mover 30 chances
            // to repeat its log line.
            if (auto* mover = o.GetComponent<eng::CharacterMover>()) mover->Move(Vec3(0.01f, -0.05f, 0));
            scene.Frames(1);
        }
        eng::RaycastHit hit;
        // Sends a query down the column where the object was placed, so that path meets the bad
        // shape too; whether it hits doesn't matter.
        scene.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 20.0f, hit);
    }
    EXPECT_EQ(log.Count("on 'Bad'"), 1) << (log.Lines().empty() ? "" : log.Lines().front());
}

INSTANTIATE_TEST_SUITE_P(Table, BadValues, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

// Only what must name something else is incomplete as created: a joint's body, a mesh's mesh.
TEST(Validate, DefaultsAreGoodButForWhatMustBeNamed) {
    // A fresh registry rather than the global one, so the loop sees just the types registered on
    // the next line.
    eng::ComponentRegistry registry;
    eng::RegisterPhysicsComponents(registry);
    for (const std::string& name : registry.Names()) {
        std::vector<std::string> problems;
        eng::CheckComponent(*registry.Create(name), problems);
        // Matching on "Joint" also covers joint types added later, provided their names contain
        // it.
        const bool incomplete = name.find("Joint") != std::string::npos || name == "MeshCollider";
        EXPECT_EQ(problems.size(), incomplete ? 1u : 0u)
            << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

TEST(WithoutPhysicsWorld, ComponentsSaySoOnceAndTheMoverStillMoves) {
    eng::RegisterPhysicsComponents(eng::ComponentRegistry::Global());
    eng::LogCapture log;
    // A bare world: no PhysicsWorld is created for it, unlike in PhysicsScene.
    eng::World world;
    SceneObject& player = world.CreateObject("Player");
    auto& mover = player.AddComponent<eng::CharacterMover>();
    player.AddComponent<eng::RigidBody>();
    test::StepFrames(world, 3);
    mover.Move(Vec3(1, 0, 0));
    // Checked right after Move with no step in between, so the mover shifts the transform itself,
    // by the full 1 m.
    EXPECT_NEAR(player.transform().position().x, 1.0f, 1e-6f);
    // One line from the mover and one from the body, even though three frames and a move have gone
    // by.
    EXPECT_EQ(log.Count("no physics world"), 2);
}

}  // namespace
