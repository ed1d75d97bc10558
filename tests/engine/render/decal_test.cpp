// Marks left on surfaces go after their lifetime, and however fast something is shot at, a world
// holds at most the cap of them: the oldest make way, wherever they are parented.
#include <gtest/gtest.h>

#include "engine/render/decal.h"
#include "tests/support/probe.h"

namespace {

using eng::Decal;

struct Decals : ::testing::Test {
    eng::World world;
    eng::SceneObject& car = world.CreateObject("Car");

    // A mark on the car, as a bullet that misses leaves it.
    eng::Ref<eng::SceneObject> Mark(float lifetime, int maxLive) {
        eng::SceneObject& mark = world.CreateObject("BulletHole");
        Decal& decal = mark.AddComponent<Decal>();
        decal.lifetime = lifetime;
        decal.maxLive = maxLive;
        mark.transform().SetParent(&car.transform());
        return eng::Ref<eng::SceneObject>(&mark);
    }
};

TEST_F(Decals, GoAfterTheirLifetime) {
    const auto mark = Mark(0.5f, 10);
    test::StepFrames(world, 29);
    EXPECT_TRUE(mark);
    test::StepFrames(world, 2);
    EXPECT_FALSE(mark);
    EXPECT_EQ(Decal::LiveCount(world), 0);
}

TEST_F(Decals, BeyondTheCapTheOldestMakeWay) {
    std::vector<eng::Ref<eng::SceneObject>> marks;
    for (int shot = 0; shot < 1000; ++shot) {
        marks.push_back(Mark(60.0f, 8));
        world.Step(test::kFrame);
        ASSERT_LE(Decal::LiveCount(world), 8) << "shot " << shot;
    }
    EXPECT_EQ(car.transform().children().size(), 8u) << "nothing piles up on what was hit";
    for (std::size_t i = 0; i < marks.size(); ++i) EXPECT_EQ(static_cast<bool>(marks[i]), i >= 992) << i;
}

TEST_F(Decals, DestroyedWithWhatTheyHitTheyLeaveTheCount) {
    for (int shot = 0; shot < 5; ++shot) Mark(60.0f, 8);
    world.Step(test::kFrame);
    EXPECT_EQ(Decal::LiveCount(world), 5);
    world.Destroy(&car);
    world.Step(test::kFrame);
    EXPECT_EQ(Decal::LiveCount(world), 0);
}

TEST_F(Decals, EachWorldHasItsOwnCap) {
    eng::World other;
    eng::SceneObject& wall = other.CreateObject("Wall");
    wall.AddComponent<Decal>().maxLive = 2;
    for (int shot = 0; shot < 3; ++shot) Mark(60.0f, 2);
    world.Step(test::kFrame);
    other.Step(test::kFrame);
    EXPECT_EQ(Decal::LiveCount(world), 2);
    EXPECT_EQ(Decal::LiveCount(other), 1);
}

}  // namespace
