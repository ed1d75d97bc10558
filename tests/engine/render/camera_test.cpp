/*
 * Checks how cameras are chosen and how they map between world and screen. The first tests fill a
 * world with cameras that differ in tag, enabled state and depth, and ask which is the main one
 * and in what order they are listed. The rest put one camera in a fixture and push points through
 * the projection, both ways, against a 1280 by 720 screen.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "tests/support/probe.h"

namespace {

using eng::Camera;
using eng::Vec2;
using eng::Vec3;

// The default tag keeps a camera from being picked as the main one, so tests opt in by passing
// "MainCamera".
Camera& AddCamera(eng::World& world, const char* name, const char* tag = "Untagged") {
    eng::SceneObject& o = world.CreateObject(name);
    o.tag = tag;
    return o.AddComponent<Camera>();
}

TEST(CameraMain, IsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    eng::World world;
    // Creation order is hierarchy order here. The untagged, disabled and inactive cameras come
    // first so that each must be passed over to reach Player.
    AddCamera(world, "Weapon");
    AddCamera(world, "Off", "MainCamera").SetEnabled(false);
    Camera& hidden = AddCamera(world, "Hidden", "MainCamera");
    hidden.object().SetActive(false);
    Camera& player = AddCamera(world, "Player", "MainCamera");
    AddCamera(world, "Later", "MainCamera");
    EXPECT_EQ(Camera::Main(world), &player);

    hidden.object().SetActive(true);
    EXPECT_EQ(Camera::Main(world), &hidden) << "earlier in the hierarchy once active";
    // Hidden drops out by its tag and Player by being disabled, which leaves Later as the only
    // candidate.
    hidden.object().tag = "Untagged";
    player.SetEnabled(false);
    EXPECT_EQ(&Camera::Main(world)->object(), world.Find("Later"));
}

TEST(CameraMain, IsNullWithoutATaggedCamera) {
    eng::World world;
    AddCamera(world, "Weapon");
    EXPECT_EQ(Camera::Main(world), nullptr);
}

TEST(CameraOrder, ByIncreasingDepthAndHierarchyOrderOnTies) {
    eng::World world;
    // A and C tie at depth 2 and keep their creation order, while B at -1 moves to the front
    // although it was made second.
    Camera& a = AddCamera(world, "A");
    a.depth = 2;
    Camera& b = AddCamera(world, "B");
    b.depth = -1;
    Camera& c = AddCamera(world, "C");
    c.depth = 2;
    AddCamera(world, "Off").SetEnabled(false);
    EXPECT_EQ(Camera::AllByDepth(world), (std::vector<Camera*>{&b, &a, &c}));
}

// Members are built in the order they are declared, so world has to stay above camera, which is
// created inside it.
struct Projection : ::testing::Test {
    eng::World world;
    Camera& camera = AddCamera(world, "Eye", "MainCamera");
    const Vec2 screen{1280, 720};
};

TEST_F(Projection, LooksDownPlusZWithXRightAndYUpOnScreen) {
    camera.transform().localPosition = {0, 1, -10};
    const Vec3 ahead = camera.WorldToScreenPoint({0, 1, 10}, screen);
    EXPECT_NEAR(ahead.x, 640, 1e-3);
    EXPECT_NEAR(ahead.y, 360, 1e-3);
    // z is the distance in world units, from -10 to 10, and not a normalised depth value.
    EXPECT_NEAR(ahead.z, 20, 1e-4) << "distance in front of the camera";
    const Vec3 rightUp = camera.WorldToScreenPoint({2, 3, 10}, screen);
    EXPECT_GT(rightUp.x, 640);
    EXPECT_GT(rightUp.y, 360);
    EXPECT_LT(camera.WorldToScreenPoint({0, 1, -20}, screen).z, 0) << "behind the camera";
}

TEST_F(Projection, VerticalFieldOfViewReachesTheTopEdge) {
    camera.fieldOfView = 90;
    // At 90 degrees the top edge is as far up as the point is ahead.
    EXPECT_NEAR(camera.WorldToScreenPoint({0, 5, 5}, screen).y, 720, 1e-2);
}

TEST_F(Projection, ScreenPointToRayAndBackLandOnTheSamePixel) {
    camera.transform().localPosition = {3, 2, -4};
    camera.transform().SetEulerAngles({10, 30, 0});
    const eng::CameraRay centre = camera.ScreenPointToRay(screen * 0.5f, screen);
    EXPECT_NEAR(glm::dot(centre.direction, camera.transform().forward()), 1.0f, 1e-5f);
    for (Vec2 pixel : {Vec2(0, 0), Vec2(1279, 719), Vec2(100, 600), Vec2(640, 360)}) {
        const eng::CameraRay ray = camera.ScreenPointToRay(pixel, screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // Points along one ray share one pixel, so the 25 units are arbitrary as long as they end
        // up beyond the near plane.
        const Vec3 back = camera.WorldToScreenPoint(ray.GetPoint(25.0f), screen);
        EXPECT_NEAR(back.x, pixel.x, 1e-2) << pixel.x << "," << pixel.y;
        EXPECT_NEAR(back.y, pixel.y, 1e-2) << pixel.x << "," << pixel.y;
        EXPECT_GT(back.z, camera.nearClip);
    }
}

TEST_F(Projection, ImpossibleClipValuesStillGiveAFiniteProjection) {
    camera.fieldOfView = 0;
    camera.nearClip = -1;
    camera.farClip = -5;
    // The zero-sized screen is part of the test: its aspect ratio would be 0 / 0 if it were used
    // as it stands.
    const Vec3 p = camera.WorldToScreenPoint({0, 0, 10}, {0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace
