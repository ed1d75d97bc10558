#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/platform/window_services.h"
#include "tests/engine/gfx/scene_shapes.h"
#include "tests/support/controls.h"

namespace test {

// A small window on whatever video driver the run has (./test.sh picks the offscreen one) with
// its services attached to a fresh world. The services are opened first so they outlive the
// world's objects, as in the game.
struct WindowFixture : ::testing::Test {
    // The world's own input, with the fixture controls for the window to bind.
    eng::Input input{test::FixtureControls()};
    std::unique_ptr<eng::WindowServices> services;
    std::unique_ptr<eng::World> world;

    static eng::WindowOptions SmallWindow() {
        eng::WindowOptions o;
        o.width = 640;
        o.height = 360;
        o.vsync = false;
        return o;
    }

    // False (the test skips) only when no GL context can be made at all.
    bool Open(const eng::WindowOptions& options = SmallWindow()) {
        services = eng::WindowServices::Open(options);
        if (services == nullptr) return false;
        world = std::make_unique<eng::World>();
        input.Install(*world);
        services->Attach(*world);
        return true;
    }

    void TearDown() override {
        if (services != nullptr) services->Detach();
        world.reset();
        services.reset();
    }

    eng::Vec2 Size() { return services->window().drawableSize(); }
    // A finger event pushed into SDL's queue, in our pixels (bottom-left origin), for the
    // services' own pump to take in.
    void Finger(Uint32 type, SDL_FingerID finger, eng::Vec2 point) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = finger;
        e.tfinger.x = point.x / Size().x;
        e.tfinger.y = 1.0f - point.y / Size().y;
        SDL_PushEvent(&e);
    }

    eng::SceneObject& Shape(const char* name, const char* mesh, eng::Vec3 position, eng::Vec3 scale,
                            eng::Color color, int layer = 0) {
        eng::SceneObject& o = PlaceShape(*world, mesh, position, scale, color, layer);
        o.name = name;
        return o;
    }
    eng::Camera& MainCamera(eng::Vec3 position, eng::Vec3 euler) {
        return PlaceCamera(*world, position, euler);
    }
};

#define OPEN_WINDOW_OR_SKIP(...) \
    if (!Open(__VA_ARGS__)) GTEST_SKIP() << "no OpenGL ES 3 context on this machine"

}  // namespace test
