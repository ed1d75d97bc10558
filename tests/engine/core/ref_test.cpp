#include "engine/core/ref.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

struct Health : eng::Component {};

TEST(Ref, CopiesAndMovesShareOneTargetAndMovingEmptiesTheSource) {
    eng::World world;
    eng::SceneObject& o = world.CreateObject("Crate");
    eng::Ref<eng::SceneObject> a(&o);
    eng::Ref<eng::SceneObject> copy = a;
    EXPECT_EQ(copy.get(), &o);
    EXPECT_EQ(a, copy);

    eng::Ref<eng::SceneObject> moved = std::move(a);
    EXPECT_EQ(moved.get(), &o);
    EXPECT_FALSE(a);  // a moved-from handle reads as empty
    EXPECT_EQ(a, nullptr);

    copy = moved;  // assigning over a live handle lets the old target go cleanly
    EXPECT_EQ(copy.get(), &o);
}

TEST(Ref, AComponentHandleConvertsToItsBase) {
    eng::World world;
    Health& h = world.CreateObject("Soldier").AddComponent<Health>();
    const eng::Ref<Health> typed(&h);
    const eng::Ref<eng::Component> base = typed;
    EXPECT_EQ(base.get(), &h);
    world.DestroyNow(&h);
    EXPECT_FALSE(base) << "the converted handle watches the same target";
    EXPECT_FALSE(typed);
}

TEST(Ref, AfterTheTargetIsDestroyedEveryHandleIsEmptyAndTheyCompareEqual) {
    eng::World world;
    eng::SceneObject& o = world.CreateObject("Barrel");
    eng::SceneObject& other = world.CreateObject("Other");
    eng::Ref<eng::SceneObject> a(&o), b(&o), c(&other);
    EXPECT_FALSE(a == c);

    world.Destroy(&o);  // deferred: the memory stays until the end of the frame, the handles don't
    EXPECT_FALSE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, eng::Ref<eng::SceneObject>());
    EXPECT_EQ(a, nullptr);
    EXPECT_THROW(a->name, eng::NullReferenceError);
    EXPECT_THROW(*b, eng::NullReferenceError);

    world.Step(1.0 / 60.0);  // the object is gone; the handles still answer
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

}  // namespace
