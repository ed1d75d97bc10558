// The town as the presets draw it: an enemy is told from a civilian by colour at 40 m, in the
// missions' daylight and under the arenas' haze alike.
#include <gtest/gtest.h>

#include "engine/content/spawn.h"
#include "engine/math/rotation.h"
#include "engine/render/atmosphere.h"
#include "engine/render/camera.h"
#include "tests/e2e/viewed_run.h"
#include "tests/support/picture.h"

namespace {

using eng::Vec3;
using test::Picture;

// The mean colour of the body's chest where it shows on the picture.
glm::ivec3 ChestColour(const Picture& picture, const eng::Camera& camera, const eng::SceneObject& body) {
    const eng::Vec2 size(static_cast<float>(picture.width), static_cast<float>(picture.height));
    const Vec3 at = camera.WorldToScreenPoint(body.transform().position() + Vec3(0, 1.3f, 0), size);
    glm::ivec3 sum(0);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) sum += picture.At({at.x + dx, at.y + dy});
    return sum / 9;
}

bool Red(glm::ivec3 c) {
    return c.r > c.g + 45 && c.r > c.b + 45;
}

struct Place {
    const char* name;
    bool haze;  // the arena's own sky and fog, else the missions' daylight
};

class EnemyAndCivilian : public ::testing::TestWithParam<Place> {};

TEST_P(EnemyAndCivilian, AreToldApartByColourAtFortyMetres) {
    const Place& place = GetParam();
    test::ViewedRun view(std::string("told_apart_") + place.name, -1, eng::QualityPreset::High);
    if (view.services == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
    test::PlayerRun& run = *view.run;
    run.StartInArena();  // down the main street, with nobody else about
    eng::SceneObject* arena = run.world().Find("Mode_Waves");
    ASSERT_NE(arena, nullptr);
    arena->GetComponent<eng::Atmosphere>()->SetEnabled(place.haze);
    const eng::Camera* camera = eng::Camera::Main(run.world());
    ASSERT_NE(camera, nullptr);
    const Vec3 eye = camera->transform().position();
    const Vec3 ahead =
        glm::normalize(Vec3(camera->transform().forward().x, 0, camera->transform().forward().z));
    const Vec3 side(ahead.z, 0, -ahead.x);
    const eng::Quat facing = eng::Euler({0, 180, 0}) * camera->transform().rotation();

    std::vector<std::pair<const char*, bool>> people{{"enemies/Gunman", true},
                                                     {"enemies/Rifleman", true},
                                                     {"civilians/Pedestrian", false},
                                                     {"civilians/Shopper", false}};
    std::vector<eng::SceneObject*> bodies;
    for (size_t i = 0; i < people.size(); ++i) {
        eng::SceneObject* copy = run.runtime().scenes().Template(people[i].first);
        ASSERT_NE(copy, nullptr) << people[i].first;
        const Vec3 where =
            Vec3(eye.x, 0, eye.z) + ahead * 40.0f + side * (static_cast<float>(i) * 2.0f - 3.0f);
        eng::SceneObject& body = eng::Spawn(*copy, where, facing);
        // Standing for the picture: nothing walks them out of the frame or shoots.
        for (const auto& c : body.components()) c->SetEnabled(false);
        bodies.push_back(&body);
    }
    const Picture picture = view.TakeNow(std::string("told_apart_") + place.name);
    ASSERT_GT(picture.width, 0);
    for (size_t i = 0; i < people.size(); ++i) {
        const glm::ivec3 c = ChestColour(picture, *camera, *bodies[i]);
        SCOPED_TRACE(std::string(people[i].first) + " " + std::to_string(c.r) + "," + std::to_string(c.g) +
                     "," + std::to_string(c.b));
        EXPECT_EQ(Red(c), people[i].second) << "enemies wear red, civilians never";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, EnemyAndCivilian,
                         ::testing::Values(Place{"daylight", false}, Place{"arena", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
