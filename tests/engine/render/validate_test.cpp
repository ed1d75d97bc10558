/*
 * Gives render components one impossible value each and checks that the problem is reported in the
 * same words in two places. CheckComponent is called directly first, as a content checker would,
 * and then the object is brought alive and the log is read. Each table row supplies a function
 * that builds the faulty component and the exact text expected.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/field_limits.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "tests/support/probe.h"

namespace {

// A component with one impossible value, and the problem the content checker must report.
struct BadValue {
    const char* name;
    std::function<eng::Component&(eng::SceneObject&)> make;
    std::string problem;
};

class RenderValidate : public ::testing::TestWithParam<BadValue> {};

TEST_P(RenderValidate, ReportsTheFieldAndIsLoggedWhenTheObjectComesAlive) {
    eng::World world;
    eng::Scene& staging = world.CreateScene("staging");
    // Created in the staging scene, so the object isn't alive yet and the component can be checked
    // before anything is logged about it.
    eng::SceneObject& o = world.CreateObject("Thing", &staging);
    eng::Component& c = GetParam().make(o);
    std::vector<std::string> problems;
    eng::CheckComponent(c, problems);
    // Compares the whole list, so a second complaint about the same component fails as well.
    EXPECT_EQ(problems, (std::vector<std::string>{GetParam().problem}));

    // Capturing starts just before activation, so the single line expected below can only come
    // from the object coming alive.
    eng::LogCapture log;
    world.ActivateScene(staging);
    world.Step(test::kFrame);
    // Stops here when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("'Thing': " + GetParam().problem), std::string::npos) << log.Lines()[0];
}

// Turns a function that sets fields on a T into one that adds a T to an object, applies the
// setting and returns it as a plain component.
template <class T>
std::function<eng::Component&(eng::SceneObject&)> With(std::function<void(T&)> set) {
    // The setter is captured by value because the table keeps this function after With returns.
    // The return type is spelled out so that a reference to the added component comes back and not
    // a copy.
    return [set](eng::SceneObject& o) -> eng::Component& {
        T& c = o.AddComponent<T>();
        set(c);
        return c;
    };
}

// Limits marked > and < leave out the limit itself, so 0 and 180 are both refused as fields of
// view. The far clip row leaves nearClip at its default, which is where the 0.3 in its text comes
// from.
const BadValue kBadValues[] = {
    {"NegativeLifetime", With<eng::ParticleEmitter>([](auto& e) { e.lifetime = -1; }),
     "lifetime: expected > 0, found -1"},
    {"ZeroSize", With<eng::ParticleEmitter>([](auto& e) { e.size = 0; }), "size: expected > 0, found 0"},
    {"NoRoomForParticles", With<eng::ParticleEmitter>([](auto& e) { e.maxParticles = 0; }),
     "maxParticles: expected >= 1, found 0"},
    {"FieldOfViewZero", With<eng::Camera>([](auto& c) { c.fieldOfView = 0; }),
     "fieldOfView: expected > 0 and < 180, found 0"},
    {"FieldOfViewHalfTurn", With<eng::Camera>([](auto& c) { c.fieldOfView = 180; }),
     "fieldOfView: expected > 0 and < 180, found 180"},
    {"FarInsideNear", With<eng::Camera>([](auto& c) { c.farClip = 0.1f; }),
     "farClip: expected > nearClip (0.3), found 0.1"},
    {"NegativeRange", With<eng::Light>([](auto& l) { l.range = -3; }), "range: expected > 0, found -3"},
    {"UnknownMesh", With<eng::MeshRenderer>([](auto& m) { m.mesh = "teapot"; }),
     "mesh: expected cube, sphere, capsule, cylinder, plane or quad, found 'teapot'"},
};

INSTANTIATE_TEST_SUITE_P(Table, RenderValidate, ::testing::ValuesIn(kBadValues),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
