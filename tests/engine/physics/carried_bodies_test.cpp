#include <gtest/gtest.h>

#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/cone_twist_joint.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;

// A living figure as the game builds one: a kinematic root with a box, and two kinematic bones
// under it, each with its own box, body and joint to the root.
struct Figure : test::PhysicsScene {
    SceneObject& root = Make("Root", {0, 2, 0}, [](SceneObject& o) {
        o.AddComponent<eng::BoxCollider>().size = Vec3(0.2f);
        o.AddComponent<RigidBody>().isKinematic = true;
    });
    SceneObject& head = Bone("Head", {0, 1, 0});
    SceneObject& arm = Bone("Arm", {1, 0, 0});

    Figure() { Floor(); }

    SceneObject& Bone(const char* name, Vec3 local) {
        return Make(
            name, local,
            [&](SceneObject& o) {
                o.AddComponent<eng::BoxCollider>().size = Vec3(0.4f);
                o.AddComponent<RigidBody>().isKinematic = true;
                auto& joint = o.AddComponent<eng::ConeTwistJoint>();
                joint.connectedBody = root.GetComponent<RigidBody>();
                joint.anchor = -local;  // pinned at the root's centre
            },
            &root.transform());
    }

    int BulletObjects() const { return physics.bulletWorld().getNumCollisionObjects(); }
    // What a ray straight down at (x, z) hits first.
    std::string HitFromAbove(float x, float z = 0.0f) const {
        eng::RaycastHit hit;
        if (!physics.Raycast({{x, 10, z}, {0, -1, 0}}, 20.0f, hit)) return "nothing";
        return hit.collider->object().name;
    }
};

TEST(CarriedBodies, ALivingFigureIsOneBodyWhoseBonesStillAnswerForThemselves) {
    Figure f;
    f.Frames(2);
    EXPECT_EQ(f.BulletObjects(), 2);  // the floor and the root, which carries both bones
    EXPECT_FALSE(f.head.GetComponent<eng::Joint>()->connected());
    eng::RaycastHit hit;
    ASSERT_TRUE(f.physics.Raycast({{0, 10, 0}, {0, -1, 0}}, 20.0f, hit));
    EXPECT_EQ(hit.collider, f.head.GetComponent<eng::Collider>());
    EXPECT_EQ(hit.body, f.head.GetComponent<RigidBody>());  // its own body, for pushes and tags
    EXPECT_NEAR(hit.point.y, 3.2f, 1e-3f);
    EXPECT_EQ(f.HitFromAbove(1.0f), "Arm");
    // The bones are where the animation holds them, also when the figure moves.
    f.root.transform().localPosition = Vec3(5, 2, 0);
    f.arm.transform().localPosition = Vec3(0, 0, 2);
    f.Frames(1);
    EXPECT_EQ(f.HitFromAbove(0.0f), "Floor");
    EXPECT_EQ(f.HitFromAbove(5.0f), "Head");
    EXPECT_EQ(f.HitFromAbove(5.0f, 2.0f), "Arm");
}

TEST(CarriedBodies, BonesThatTurnDynamicStandAloneOnTheirJointsAndFall) {
    Figure f;
    f.Frames(2);
    const Vec3 start = f.arm.transform().position();
    for (SceneObject* bone : {&f.head, &f.arm}) bone->GetComponent<RigidBody>()->isKinematic = false;
    f.Frames(60);
    EXPECT_EQ(f.BulletObjects(), 4);
    EXPECT_TRUE(f.head.GetComponent<eng::Joint>()->connected());
    EXPECT_TRUE(f.arm.GetComponent<eng::Joint>()->connected());
    EXPECT_LT(f.arm.transform().position().y, start.y - 0.1f) << "the arm swings down on its joint";
    EXPECT_NEAR(glm::length(f.arm.transform().position() - Vec3(0, 2, 0)), 1.0f, 0.1f) << "and stays on it";
}

TEST(CarriedBodies, BonesOfABodyThatGoesStandAloneAndTheRestLetsGoCleanly) {
    Figure f;
    f.Frames(2);
    f.root.GetComponent<RigidBody>()->SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.BulletObjects(), 4);  // the floor, the root's box on its own, the two bones
    EXPECT_EQ(f.HitFromAbove(0.0f), "Head");
    EXPECT_EQ(f.HitFromAbove(1.0f), "Arm");
    f.root.GetComponent<RigidBody>()->SetEnabled(true);
    f.Frames(1);
    EXPECT_EQ(f.BulletObjects(), 2);
    EXPECT_EQ(f.HitFromAbove(1.0f), "Arm");
    f.head.GetComponent<eng::Collider>()->SetEnabled(false);
    f.Frames(1);
    EXPECT_EQ(f.HitFromAbove(0.0f), "Root");
    f.world.Destroy(&f.root);
    f.Frames(1);
    EXPECT_EQ(f.BulletObjects(), 1);
    EXPECT_EQ(f.HitFromAbove(1.0f), "Floor");
}

}  // namespace
