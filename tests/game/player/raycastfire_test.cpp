#include "game/player/raycastfire.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "tests/game/player/shot_range.h"

namespace {

using test::ShotRange;

// One row is a target's tag and layer with the traces one shot at it must leave. The impact is
// matched by object name, which a copy shares with its template.
struct SurfaceCase {
    const char* tag;
    int layer;
    int tracers;
    const char* impact;  // the child stuck to the target; nullptr for none
    bool headshot;
};

class SurfaceHit : public ::testing::TestWithParam<SurfaceCase> {};

TEST_P(SurfaceHit, TheTagAndLayerDecideTracersImpactAndBanner) {
    const SurfaceCase& c = GetParam();
    ShotRange range;
    eng::SceneObject& target = range.Target(c.tag, c.layer);
    range.Frames(1);  // a body joins the physics world at the next step
    range.firer->firebullet();

    EXPECT_EQ(range.Tracers(), c.tracers);
    if (c.impact == nullptr) {
        EXPECT_EQ(target.transform().childCount(), 0);
    } else {
        // An assertion rather than an expectation, because the next line dereferences the first
        // child.
        ASSERT_EQ(target.transform().childCount(), 1);
        const eng::Transform& impact = *target.transform().GetChild(0);
        EXPECT_EQ(impact.object().name, c.impact);
        // The box is 1 m deep and centred at 5 m, so its near face is at 5 - 0.5 = 4.5.
        EXPECT_NEAR(impact.position().z, 4.5f, 1e-3f) << "on the near face";
        // The near face's normal points back at the camera, along -Z. For two unit vectors the dot
        // product is 1 only when they point the same way.
        EXPECT_NEAR(glm::dot(impact.up(), eng::Vec3(0, 0, -1)), 1.0f, 1e-3f) << "up along the normal";
    }
    // The banner's parent starts empty, so one child means one popup was copied in.
    EXPECT_EQ(range.headshotParent.transform().childCount(), c.headshot ? 1 : 0);

    // The push is read as velocity after another step. The target has gravity switched off, so the
    // shot is what sets it moving.
    range.Frames(1);
    const float pushed = target.GetComponent<eng::RigidBody>()->velocity().z;
    if (c.layer == game::raycastfire::kShotAbsorbingLayer)
        EXPECT_EQ(pushed, 0.0f) << "the shot is absorbed before any push";
    else
        EXPECT_GT(pushed, 0.0f) << "pushed along the camera's forward";
}

INSTANTIATE_TEST_SUITE_P(
    Tags, SurfaceHit,
    ::testing::Values(
        SurfaceCase{"Untagged", 0, 1, "impactnormal", false},
        SurfaceCase{"concrete", 0, 1, "impactconcrete", false},
        SurfaceCase{"nodecal", 0, 1, "impactnodecal", false},
        SurfaceCase{"metal", 0, 1, "impactmetal", false}, SurfaceCase{"wood", 0, 1, "impactwood", false},
        SurfaceCase{"water", 0, 1, "impactwater", false}, SurfaceCase{"glass", 0, 1, "impactglass", false},
        SurfaceCase{"flesh", 0, 1, "impactblood", false},
        SurfaceCase{"Zombie", 0, 1, nullptr, false},  // only the generic steps
        SurfaceCase{"Barrel", 0, 1, nullptr, false}, SurfaceCase{"Headshot", 0, 1, nullptr, true},
        SurfaceCase{"HitBox", 0, 2, nullptr, false},
        SurfaceCase{"HitBox", game::raycastfire::kNoTracerLayer, 1, nullptr, false},
        SurfaceCase{"concrete", game::raycastfire::kShotAbsorbingLayer, 0, nullptr, false}),
    [](const auto& info) {
        // Test names in a suite must be unique, and the tag alone is not: HitBox and concrete each
        // occur on two layers. The first HitBox row becomes HitBoxOnLayer0.
        return std::string(info.param.tag) + "OnLayer" + std::to_string(info.param.layer);
    });

TEST(Raycastfire, ARayThatHitsNothingInRangeLeavesNoTrace) {
    ShotRange range;
    eng::SceneObject& target = range.Target("concrete");
    range.firer->range = 4;  // the target's near face is at 4.5 m
    range.firer->firebullet();
    EXPECT_EQ(range.Tracers(), 0);
    EXPECT_EQ(target.transform().childCount(), 0);
}

TEST(Raycastfire, TheTracerRunsFromTheMuzzleToTheHitPoint) {
    ShotRange range;
    range.Target("Untagged");
    range.firer->firebullet();
    for (eng::Line* line : range.world.FindObjectsOfType<eng::Line>()) {
        EXPECT_NEAR(glm::distance(line->GetPosition(0), range.muzzle.transform().position()), 0.0f, 1e-4f);
        // The expected end lies on the camera's axis at the box's near face, while the start is
        // the muzzle, which stands off that axis at (0.3, -0.2, 0.5).
        EXPECT_NEAR(glm::distance(line->GetPosition(1), eng::Vec3(0, 0, 4.5f)), 0.0f, 1e-3f);
    }
}

TEST(Raycastfire, SpreadBendsRaysWithinItsBox) {
    // At 5 m a spread of 0.1 reaches at most 0.5 m off the axis: a 1.2 m target takes every ray.
    ShotRange range;
    // The concrete tag makes a hit leave an impact child, which is what gets counted below. This
    // box has no rigid body, and the test fires without stepping the world first.
    eng::SceneObject& wide = range.Make("Wide", {0, 0, 5}, [](eng::SceneObject& o) {
        o.tag = "concrete";
        o.AddComponent<eng::BoxCollider>().size = eng::Vec3(1.2f, 1.2f, 1);
    });
    // The range sets inaccuracy to 0 so that other tests shoot dead straight; spread has to be
    // switched on here.
    range.firer->inaccuracy = 0.1f;
    range.firer->projectilecount = 40;
    range.firer->fire();
    // A single call to fire sends out projectilecount rays. A ray that missed the box would leave
    // the count short of 40.
    ASSERT_EQ(wide.transform().childCount(), 40);
    // The larger of the sideways and vertical offsets is tracked, not the distance from the axis,
    // because the spread is a box. A ray into its corner may be 0.45 m off both ways, about 0.64 m
    // from the axis, and still be within bounds.
    float furthest = 0;
    for (const eng::Transform* impact : wide.transform().children())
        furthest = std::max({furthest, std::abs(impact->position().x), std::abs(impact->position().y)});
    EXPECT_GT(furthest, 0.1f) << "rays are spread";
    // Impacts lie on the near face at 4.5 m, where a spread of 0.1 reaches 0.1 * 4.5 = 0.45 m; the
    // rest is tolerance.
    EXPECT_LE(furthest, 0.46f);
}

struct CrossHairCase {
    const char* name;
    bool autoFire;
    const char* layer;  // of the target ahead; nullptr for open sky
    bool startFireBefore;
    bool overEnemy;  // expected colour and extra cross-hair
    bool startFire;  // expected request
};

class CrossHair : public ::testing::TestWithParam<CrossHairCase> {};

TEST_P(CrossHair, ColoursOverEnemiesAndAsksForAutoFire) {
    const CrossHairCase& c = GetParam();
    ShotRange range;
    eng::SceneObject& enemyMark = range.world.CreateObject("EnemyCrossHair");
    // The marker starts in the opposite state to the expected one, so the check at the end passes
    // only if the component really switched it.
    enemyMark.SetActive(!c.overEnemy);
    auto& image = range.world.CreateObject("CrossHair").AddComponent<eng::Image>();
    image.color = eng::Color(0.5f);
    range.firer->CrossHairImages = {&image};
    range.firer->EnemyCrossHair = &enemyMark;
    range.firer->isAutoFire = c.autoFire;
    range.firer->startFire = c.startFireBefore;
    // The layer number is looked up by name in the project settings, so the cases don't depend on
    // how layers are numbered.
    if (c.layer != nullptr) range.Target("Untagged", range.scenes.settings().LayerIndex(c.layer), false);

    range.Frames(1);
    // Checked before the early return for open sky, since two sky cases differ only here: with
    // auto-fire a pending request stays, without it the request is cleared.
    EXPECT_EQ(range.firer->startFire, c.startFire);
    if (c.layer == nullptr) {
        EXPECT_EQ(image.color, eng::Color(0.5f)) << "no hit changes nothing";
        return;
    }
    EXPECT_EQ(image.color, c.overEnemy ? range.firer->OnEnemy : range.firer->OnClearColor);
    EXPECT_EQ(enemyMark.activeSelf(), c.overEnemy);
}

INSTANTIATE_TEST_SUITE_P(Layers, CrossHair,
                         ::testing::Values(CrossHairCase{"EnemyLayer", false, "Enemy", false, true, false},
                                           CrossHairCase{"HitBoxLayer", false, "HitBoxLayer", false, true,
                                                         false},
                                           CrossHairCase{"Ground", false, "Ground", false, false, false},
                                           CrossHairCase{"AutoOnEnemy", true, "Enemy", false, true, true},
                                           CrossHairCase{"AutoOnGround", true, "Ground", true, false, false},
                                           // Off an enemy onto open sky, auto-fire keeps its last request.
                                           CrossHairCase{"AutoOnSky", true, nullptr, true, false, true},
                                           CrossHairCase{"ManualOnSky", false, nullptr, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The enemy layers are the game's names: a world built without project settings says so once and
// marks nothing as an enemy rather than guessing layer numbers.
TEST(Raycastfire, WithoutProjectSettingsItSaysSoAndMarksNoEnemy) {
    ShotRange range;
    // The service is removed before the bare camera is created, so that component never finds
    // settings on the world. The range's own scenes object still has them and supplies the enemy
    // layer's number below.
    range.world.SetService<eng::ProjectSettings>(nullptr);
    eng::SceneObject& enemyMark = range.world.CreateObject("EnemyCrossHair");
    auto& bare = range.world.CreateObject("BareCamera").AddComponent<game::raycastfire>();
    bare.EnemyCrossHair = &enemyMark;
    range.Target("Untagged", range.scenes.settings().LayerIndex("Enemy"), false);

    // Three frames, so that a message repeated every frame would be counted three times instead of
    // once.
    range.Frames(3);
    EXPECT_EQ(range.log.Count("no project settings on the world"), 1);
    EXPECT_FALSE(enemyMark.activeSelf());
}

TEST(Raycastfire, MeleeReachesThreeMetresAndSendsDamageUpwards) {
    struct DamageProbe : eng::Component {
        float received = 0;
        void Take(game::bulletinfo hit) { received += hit.damage; }
        void Fields(eng::FieldList& f) override { f.Message("Damage", this, &DamageProbe::Take); }
    };
    ShotRange range;
    eng::SceneObject& root = range.world.CreateObject("Body");
    auto& probe = root.AddComponent<DamageProbe>();
    range.Make(
        "Near", {0, 0, 2.5f}, [](eng::SceneObject& o) { o.AddComponent<eng::BoxCollider>(); },
        &root.transform());
    range.firer->fireMelee();
    EXPECT_EQ(probe.received, 1000.0f);
    EXPECT_EQ(range.Tracers(), 0);

    eng::SceneObject& far = range.Target("concrete");
    far.transform().SetPosition({0, 3, 3.6f});  // beyond 3 m
    range.firer->transform().SetPosition({0, 3, 0});
    range.firer->fireMelee();
    EXPECT_EQ(probe.received, 1000.0f);
}

}  // namespace
