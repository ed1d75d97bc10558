/*
 * Hangs a dynamic arm from a kinematic shoulder by a joint, then steps the world to see whether
 * the joint holds, is skipped or recovers. Limb builds the pair and takes a callback that adds the
 * joint, so hinge and cone-twist run through one parameterised test. Two plain tests pick entries
 * from the same table by index, so its order matters to them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::Joint;
using eng::RigidBody;
using eng::SceneObject;
using eng::Vec3;
using test::PhysicsScene;

// A kinematic "shoulder" at y = 5 and a dynamic "arm" hanging 1.2 m below it, jointed at the
// point halfway between; the arm is given a shove so the joint has work to do.
struct Limb : PhysicsScene {
    SceneObject& shoulder;
    SceneObject& arm;

    explicit Limb(const std::function<Joint&(SceneObject&)>& addJoint, bool connect = true)
        : shoulder(Box("Shoulder", {0, 5, 0}, Vec3(0.4f))),
          arm(Box("Arm", {0, 3.8f, 0}, Vec3(0.2f, 0.6f, 0.2f))) {
        // Comes before the joint is connected, because connectedBody is looked up from this
        // component. Being kinematic keeps the shoulder at y = 5 despite gravity and the arm's
        // pull.
        shoulder.AddComponent<RigidBody>().isKinematic = true;
        auto& body = arm.AddComponent<RigidBody>();
        Joint& joint = addJoint(arm);
        joint.anchor = Vec3(0, 0.6f, 0);
        if (connect) joint.connectedBody = shoulder.GetComponent<RigidBody>();
        body.SetVelocity(Vec3(0, 0, 3));
    }

    float Gap() const {
        // The shoulder stays put, so the pivot is fixed at y = 4.4: the arm's starting centre at
        // 3.8 plus the anchor's 0.6.
        const Joint& joint = *arm.GetComponent<Joint>();
        return glm::length(arm.transform().TransformPoint(joint.anchor) - Vec3(0, 4.4f, 0));
    }
};

struct JointCase {
    const char* name;
    std::function<Joint&(SceneObject&)> add;
};

class Joints : public ::testing::TestWithParam<JointCase> {};

TEST_P(Joints, HoldTwoBodiesTogether) {
    Limb limb(GetParam().add);
    limb.Frames(120);
    EXPECT_TRUE(limb.arm.GetComponent<Joint>()->connected());
    EXPECT_LT(limb.Gap(), 0.05f);
    EXPECT_GT(limb.arm.transform().position().y, 3.7f) << "it hangs, it doesn't fall";
}

const JointCase kJointCases[] = {
    {"Hinge", [](SceneObject& o) -> Joint& { return o.AddComponent<eng::HingeJoint>(); }},
    {"ConeTwist", [](SceneObject& o) -> Joint& { return o.AddComponent<eng::ConeTwistJoint>(); }},
};
INSTANTIATE_TEST_SUITE_P(Table, Joints, ::testing::ValuesIn(kJointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Joints, JointToAMissingBodyLogsOnceAndIsSkipped) {
    eng::LogCapture log;
    Limb limb(kJointCases[0].add, false);
    limb.Frames(60);
    EXPECT_FALSE(limb.arm.GetComponent<Joint>()->connected());
    EXPECT_EQ(log.Count("connectedBody is missing"), 1);
    // One second of free fall is about 4.9 m, which takes the arm from 3.8 to about -1.1.
    EXPECT_LT(limb.arm.transform().position().y, 0.0f) << "nothing holds it: it falls";
}

TEST(Joints, LetGoWhenABodyLeavesAndHoldAgainWhenItReturns) {
    eng::LogCapture log;
    Limb limb(kJointCases[1].add);
    limb.Frames(10);
    limb.shoulder.SetActive(false);
    limb.Frames(10);
    EXPECT_FALSE(limb.arm.GetComponent<Joint>()->connected());
    limb.shoulder.SetActive(true);
    // Nothing reassigns connectedBody, so the joint has to take hold again by itself within this
    // one frame.
    limb.Frames(1);
    EXPECT_TRUE(limb.arm.GetComponent<Joint>()->connected());
}

}  // namespace
