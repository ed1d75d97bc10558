/*
 * Builds small hierarchies in a fresh world and checks how a transform's world pose follows from
 * its parents, how reparenting treats that pose, and how children are found by path. Local values
 * are set first and world values read back afterwards.
 */
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace {

using eng::Vec3;

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Transform, ChildPoseComposesParentTimesLocal) {
    eng::World world;
    eng::Transform& parent = world.CreateObject("Parent").transform();
    eng::Transform& child = world.CreateObject("Child").transform();
    // Passing false keeps the child's local values instead of its world pose.
    child.SetParent(&parent, false);
    parent.localPosition = {10, 0, 0};
    parent.SetLocalEulerAngles({0, 90, 0});  // +Z turns to +X
    parent.localScale = Vec3(2.0f);
    child.localPosition = {0, 0, 1};
    // Scale applies first, then rotation, then translation: (0, 0, 1) doubles to (0, 0, 2), turns
    // to (2, 0, 0) and moves to (12, 0, 0).
    ExpectNear(child.position(), {12, 0, 0});
    ExpectNear(child.forward(), {1, 0, 0});
    ExpectNear(child.right(), {0, 0, -1});
    ExpectNear(parent.InverseTransformPoint(child.position()), child.localPosition);
}

TEST(Transform, ReparentingKeepsTheWorldPoseByDefault) {
    eng::World world;
    eng::Transform& a = world.CreateObject("A").transform();
    eng::Transform& b = world.CreateObject("B").transform();
    a.localPosition = {5, 1, 0};
    a.SetLocalEulerAngles({0, 45, 0});
    b.localPosition = {1, 2, 3};
    // The new parent is moved and turned, so b's local pose must be recalculated for its world
    // position to stay put.
    b.SetParent(&a);
    ExpectNear(b.position(), {1, 2, 3});
    b.SetParent(nullptr);
    ExpectNear(b.position(), {1, 2, 3});
}

TEST(Transform, ACycleIsRefused) {
    eng::World world;
    eng::Transform& a = world.CreateObject("A").transform();
    eng::Transform& b = world.CreateObject("B").transform();
    b.SetParent(&a);
    // b already hangs under a, so accepting this would close a loop. The refusal leaves both
    // existing links as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
}

TEST(Transform, FindWalksChildNames) {
    eng::World world;
    eng::Transform& root = world.CreateObject("Rig").transform();
    eng::Transform& arm = world.CreateObject("Arm").transform();
    eng::Transform& hand = world.CreateObject("Hand").transform();
    arm.SetParent(&root);
    hand.SetParent(&arm);
    // The path starts below the object searched, so "Rig" is not part of it.
    EXPECT_EQ(root.Find("Arm/Hand"), &hand);
    EXPECT_EQ(root.Find("Arm/Foot"), nullptr);
    EXPECT_EQ(root.Find(""), &root);
}

}  // namespace
