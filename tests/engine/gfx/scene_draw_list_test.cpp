#include <gtest/gtest.h>

#include "engine/gfx/scene_draw_list.h"
#include "engine/gfx/sun_shadow.h"
#include "engine/math/rotation.h"
#include "engine/render/atmosphere.h"
#include "engine/render/light.h"
#include "engine/render/line.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/texture_catalogue.h"
#include "tests/engine/gfx/scene_shapes.h"
#include "tests/support/probe.h"

namespace {

using eng::Vec3;
using test::PlaceCamera;
using test::PlaceShape;

// A layer is a bit position in a camera's culling mask, so 1 << 12 selects this one and its
// complement leaves out just this one.
constexpr int kWeaponLayer = 12;

struct DrawList : ::testing::Test {
    eng::World world;
    eng::MeshStore meshes;
    eng::SceneDrawListBuilder builder;
    eng::SceneDrawList list;

    // Refills the same list on each call. Tests that build more than once therefore also check
    // that nothing from the previous build remains.
    const eng::SceneDrawList& Build() {
        builder.Build(world, meshes, {1280, 720}, list);
        return list;
    }
    // Adds up batches from every pass, so an object seen by two cameras would count twice.
    int InstancesOf(const char* mesh) const {
        int n = 0;
        for (const eng::InstancedBatch& b : list.batches)
            if (b.mesh == meshes.Find(mesh)) n += b.instanceCount;
        return n;
    }
};

TEST_F(DrawList, ThirtyAlikeEnemiesAndABlockOfCratesMakeTwoInstancedBatches) {
    PlaceCamera(world, {0, 5, -30});
    for (int i = 0; i < 30; ++i)
        PlaceShape(world, "capsule", {i - 15.0f, 1, 0}, Vec3(1), {0.8f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 20; ++i)
        PlaceShape(world, "cube", {i - 10.0f, 0.5f, 10}, Vec3(1), {0.05f * i, 0.5f, 0.3f, 1});
    Build();
    ASSERT_EQ(list.passes.size(), 1u);
    ASSERT_EQ(list.batches.size(), 2u);
    EXPECT_EQ(InstancesOf("capsule"), 30);
    EXPECT_EQ(InstancesOf("cube"), 20) << "colour travels per instance, so crates of any colour share a draw";
    // Relies on batches following the order in which their meshes were placed, and instances the
    // order of placement: crate 19 has red 0.05 * 19 = 0.95.
    const eng::InstancedBatch& crates = list.batches[1];
    EXPECT_FLOAT_EQ(list.instances[crates.firstInstance + 19].color.r, 0.95f);
}

struct CullCase {
    const char* name;
    Vec3 position;
    float scale;
    int layer;
    // Bit n lets layer n through, so -1, with all bits set, shows every layer and 0 shows none.
    int cameraMask;
    bool drawn;
};

class DrawListCulling : public DrawList, public ::testing::WithParamInterface<CullCase> {};

// The camera stands at the origin looking along +Z with a 60 degree view and a 100 m far plane.
TEST_P(DrawListCulling, KeepsWhatTheCameraCanSee) {
    const CullCase& c = GetParam();
    eng::Camera& camera = PlaceCamera(world, {0, 0, 0});
    camera.farClip = 100;
    camera.cullingMask = c.cameraMask;
    PlaceShape(world, "cube", c.position, Vec3(c.scale), eng::Color(1), c.layer);
    Build();
    EXPECT_EQ(InstancesOf("cube"), c.drawn ? 1 : 0);
}

// The two cases at x = 40 differ only in scale. At 40 times its size the cube reaches from x = 20
// to x = 60 while its centre stays outside the view, so culling by centre alone would wrongly drop
// it. The far case sits at 120, past the 100 m plane.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListCulling,
    ::testing::Values(CullCase{"InFront", {0, 0, 10}, 1, 0, -1, true},
                      CullCase{"Behind", {0, 0, -10}, 1, 0, -1, false},
                      CullCase{"FarOffToTheSide", {40, 0, 10}, 1, 0, -1, false},
                      CullCase{"BeyondTheFarPlane", {0, 0, 120}, 1, 0, -1, false},
                      CullCase{"BigOneReachingInFromTheSide", {40, 0, 10}, 40, 0, -1, true},
                      CullCase{
                          "LayerTheCameraSkips", {0, 0, 10}, 1, kWeaponLayer, ~(1 << kWeaponLayer), false},
                      CullCase{"LayerTheCameraSees", {0, 0, 10}, 1, kWeaponLayer, 1 << kWeaponLayer, true},
                      CullCase{"MaskOfNothing", {0, 0, 10}, 1, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawList, CamerasComeInDepthOrderWithTheirOwnClearsAndLayers) {
    eng::Camera& main = PlaceCamera(world, {0, 0, 0});
    // The main and gun masks are complements, so each cube below belongs to exactly one of the two
    // passes.
    main.cullingMask = ~(1 << kWeaponLayer);
    eng::Camera& gun = PlaceCamera(world, {0, 0, 0}, Vec3(0), "Untagged");
    gun.depth = 1;
    gun.clearFlags = eng::ClearFlags::DepthOnly;
    gun.cullingMask = 1 << kWeaponLayer;
    // Created last but given the lowest depth, so passes in creation order would fail the checks
    // below.
    eng::Camera& backdrop = PlaceCamera(world, {0, 0, 0}, Vec3(0), "Untagged");
    backdrop.depth = -1;
    backdrop.clearFlags = eng::ClearFlags::SolidColor;
    backdrop.backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    backdrop.cullingMask = 0;
    PlaceShape(world, "cube", {0, 0, 10});
    PlaceShape(world, "cube", {0.3f, -0.2f, 1}, Vec3(0.2f), {1, 0, 0, 1}, kWeaponLayer);
    Build();

    ASSERT_EQ(list.passes.size(), 3u);
    EXPECT_EQ(list.passes[0].clearFlags, eng::ClearFlags::SolidColor);
    EXPECT_EQ(list.passes[0].clearColor, backdrop.backgroundColor);
    // A camera whose mask is empty still gets its pass, because its clear has to happen even with
    // nothing to draw.
    EXPECT_EQ(list.passes[0].batchCount, 0);
    EXPECT_EQ(list.passes[1].clearFlags, eng::ClearFlags::Skybox);
    EXPECT_EQ(list.passes[2].clearFlags, eng::ClearFlags::DepthOnly);
    ASSERT_EQ(list.passes[2].batchCount, 1);
    // firstBatch indexes the list's shared batch array, and firstInstance in turn its shared
    // instance array. Neither is relative to the pass.
    const eng::InstancedBatch& gunBatch = list.batches[list.passes[2].firstBatch];
    ASSERT_EQ(gunBatch.instanceCount, 1);
    EXPECT_EQ(list.instances[gunBatch.firstInstance].color, eng::Color(1, 0, 0, 1));
}

TEST_F(DrawList, AnInstanceCarriesItsWorldPoseThroughItsParents) {
    PlaceCamera(world, {0, 0, -20});
    eng::SceneObject& truck = world.CreateObject("Truck");
    truck.transform().localPosition = {10, 0, 0};
    truck.transform().localRotation = eng::Euler({0, 90, 0});
    truck.transform().localScale = Vec3(2);
    eng::SceneObject& crate = PlaceShape(world, "cube", {0, 0, 1}, Vec3(0.5f));
    // Passing false keeps the crate's local pose, so it ends at 10 + 2 * 1 = 12 along X, and its
    // scale becomes 0.5 * 2 = 1.
    crate.transform().SetParent(&truck.transform(), false);
    Build();

    ASSERT_EQ(list.instances.size(), 1u);
    const eng::MeshInstance& i = list.instances[0];
    EXPECT_NEAR(glm::distance(i.position, Vec3(12, 0, 0)), 0.0f, 1e-4f)
        << "+Z turned right is +X, twice as far";
    EXPECT_NEAR(glm::distance(i.scale, Vec3(1)), 0.0f, 1e-5f);
    // The crate has no turn of its own, so it must carry the truck's, packed as x, y, z, w. The
    // comparison is by component, so the negated quaternion would fail although it means the same
    // rotation.
    const eng::Quat q = truck.transform().rotation();
    EXPECT_NEAR(glm::distance(i.rotation, eng::Vec4(q.x, q.y, q.z, q.w)), 0.0f, 1e-5f);
}

TEST_F(DrawList, LinesTurnToTheEyeAndParticlesFadeWithAge) {
    PlaceCamera(world, {0, 0, 0});
    auto& across = world.CreateObject("Tracer").AddComponent<eng::Line>();
    across.start = {-1, 0, 5};
    across.end = {1, 0, 5};
    across.width = 0.2f;
    auto& endOn = world.CreateObject("Laser").AddComponent<eng::Line>();
    // Seen from the origin this line runs straight along the view, which leaves no sideways
    // direction to widen it in.
    endOn.start = {0, 0, 5};
    endOn.end = {0, 0, 10};
    auto& smoke = world.CreateObject("Smoke").AddComponent<eng::ParticleEmitter>();
    // Left playing, it could add particles of its own during the 30 frames and upset the vertex
    // count.
    smoke.Stop();  // it started playing when it was added
    smoke.speed = 0;
    smoke.lifetime = 1;
    smoke.Emit(2);
    test::StepFrames(world, 30);  // half of their life
    Build();

    ASSERT_EQ(list.effects.size(), 3u * 6u) << "one strip for the tracer, none end-on, a quad per particle";
    // The tracer's six vertices come first, ahead of the particles. Its width of 0.2 is split
    // evenly above and below the line, so each lies 0.1 from it.
    for (int v = 0; v < 6; ++v) EXPECT_NEAR(std::fabs(list.effects[v].position.y), 0.1f, 1e-5f);
    // Half a second into a life of one second leaves alpha at 0.5. The tolerance is a little over
    // one frame's worth of fading, 1/60.
    for (size_t v = 6; v < list.effects.size(); ++v) EXPECT_NEAR(list.effects[v].color.a, 0.5f, 0.02f);
}

TEST_F(DrawList, TheSunIsTheFirstDirectionalLightElseADefaultFromAbove) {
    PlaceCamera(world, {0, 0, 0});
    Build();
    EXPECT_LT(list.light.direction.y, -0.5f);

    // Created before the sun, so picking the first light of any type would choose the lamp.
    world.CreateObject("Lamp").AddComponent<eng::Light>().lightType = eng::LightType::Point;
    eng::SceneObject& sun = world.CreateObject("Sun");
    // A pitch of 90 degrees turns forward, +Z, to straight down, which is the way the light
    // shines.
    sun.transform().SetLocalEulerAngles({90, 0, 0});
    auto& light = sun.AddComponent<eng::Light>();
    light.color = {1, 0.5f, 0.25f, 1};
    light.intensity = 2;
    Build();
    EXPECT_NEAR(glm::distance(list.light.direction, Vec3(0, -1, 0)), 0.0f, 1e-5f);
    // Intensity is multiplied into the colour channels but not alpha: (1, 0.5, 0.25) times 2 gives
    // (2, 1, 0.5).
    EXPECT_EQ(list.light.color, eng::Color(2, 1, 0.5f, 1));
}

// A paint covers the unit mesh from its bottom up to "_Progress": none of it draws the bare
// colour, all of it recolours, and in between a second, wider copy sits on the lower part.
TEST_F(DrawList, APaintRisesFromTheBottomWithItsProgress) {
    // The box spans y 0 to 2. At progress 0.25 the paint covers 0.25 * 2 = 0.5 of its height, from
    // 0 to 0.5, so its centre is at 0.25. Progress 3 counts as 1, giving one fully painted
    // instance.
    struct Case {
        float progress;
        int instances;
        float paintHeight;   // of the painted copy, or of the single instance
        float paintCentreY;  // world y of that copy's centre
    } cases[] = {
        {0.0f, 1, 2.0f, 1.0f}, {0.25f, 2, 0.5f, 0.25f}, {1.0f, 1, 2.0f, 1.0f}, {3.0f, 1, 2.0f, 1.0f}};
    PlaceCamera(world, {0, 1, -10});
    eng::SceneObject& box = PlaceShape(world, "cube", {0, 1, 0}, Vec3(1, 2, 1), {0.2f, 0.2f, 0.2f, 1});
    auto& renderer = *box.GetComponent<eng::MeshRenderer>();
    renderer.material.name = "red";
    renderer.material.color = {1, 0, 0, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        renderer.material.SetFloat(eng::Material::kProgress, c.progress);
        Build();
        ASSERT_EQ(InstancesOf("cube"), c.instances);
        // At progress 0 no instance is red, so the search below finds nothing and the pointer
        // stays on the single bare one.
        const eng::MeshInstance* paint = &list.instances.front();
        for (const eng::MeshInstance& i : list.instances)
            if (i.color.r == 1.0f) paint = &i;
        EXPECT_FLOAT_EQ(paint->scale.y, c.paintHeight);
        EXPECT_FLOAT_EQ(paint->position.y, c.paintCentreY);
        // The bare colour comes from the renderer, with red 0.2, and the paint from the material,
        // with red 1, which is how the two copies are told apart.
        EXPECT_FLOAT_EQ(paint->color.r, c.progress > 0.0f ? 1.0f : 0.2f);
    }
}

// With shadows on, the sun's pass holds what its box round the view holds, also a wall behind
// the eye that shades the street in front; with them off there is no such pass.
TEST_F(DrawList, TheSunsPassHoldsCastersBehindTheEyeOnlyWhenShadowsAreOn) {
    PlaceCamera(world, {0, 2, 0});
    PlaceShape(world, "cube", {0, 5, -15}, Vec3(4, 10, 1));  // behind the eye, towards the sun
    PlaceShape(world, "capsule", {0, 1, 10});                // in view
    PlaceShape(world, "sphere", {0, 1, 400});                // far beyond the shadow's reach
    Build();
    EXPECT_FALSE(list.shadow.casts());
    EXPECT_EQ(InstancesOf("cube"), 0) << "behind the eye: not drawn";

    builder.quality = eng::RenderQuality::For(eng::QualityPreset::High);
    Build();
    ASSERT_TRUE(list.shadow.casts());
    EXPECT_EQ(list.shadow.mapSize, 2048);
    std::vector<eng::MeshHandle> casters;
    for (int b = list.shadow.firstBatch; b < list.shadow.firstBatch + list.shadow.batchCount; ++b)
        casters.push_back(list.batches[b].mesh);
    EXPECT_EQ(casters, (std::vector{meshes.Find("cube"), meshes.Find("capsule")}));
    EXPECT_EQ(list.passes[0].firstBatch, list.shadow.firstBatch + list.shadow.batchCount);
}

// The box keeps its texel grid fixed in the world: moved by a fraction of a texel, the camera
// moves the box by whole texels, so shadow edges do not crawl as the player walks.
TEST_F(DrawList, TheSunsBoxMovesInWholeTexelsAndHoldsTheNearView) {
    eng::Camera& camera = PlaceCamera(world, {0, 2, 0}, {10, 30, 0});
    const Vec3 sun = glm::normalize(Vec3(0.4f, -1.0f, 0.3f));
    for (float step : {0.0f, 0.013f, 0.37f, 5.1f}) {
        SCOPED_TRACE(step);
        camera.transform().localPosition = {step, 2, step * 0.5f};
        const glm::mat4 lookup = eng::SunShadowMatrix(camera, {1280, 720}, sun, 40, 1024);
        const eng::Vec4 origin = lookup * eng::Vec4(0, 0, 0, 1);
        for (float uv : {origin.x, origin.y})
            EXPECT_NEAR(uv * 1024.0f, std::round(uv * 1024.0f), 2e-2f) << "on a texel corner";
        for (float ahead : {1.0f, 20.0f, 39.0f}) {
            const Vec3 seen = camera.transform().position() + camera.transform().forward() * ahead;
            const eng::Vec4 s = lookup * eng::Vec4(seen, 1);
            for (float c : {s.x, s.y, s.z}) {
                EXPECT_GT(c, 0.0f);
                EXPECT_LT(c, 1.0f);
            }
        }
    }
}

// Flashes light the frame nearest first, as many as the quality allows, and fade over their
// flash time; none on the low preset.
TEST_F(DrawList, FlashesLightTheNearestFirstAndFadeOut) {
    PlaceCamera(world, {0, 0, 0});
    std::vector<eng::SceneObject*> flashes;
    for (float z : {30.0f, 5.0f, 12.0f}) {
        eng::SceneObject& o = world.CreateObject("Flash");
        flashes.push_back(&o);
        o.transform().localPosition = {0, 0, z};
        auto& light = o.AddComponent<eng::Light>();
        light.lightType = eng::LightType::Point;
        light.range = 4;
        light.flash = 0.1f;
    }
    builder.quality.pointLights = 2;
    Build();
    ASSERT_EQ(list.pointLights.size(), 2u);
    EXPECT_FLOAT_EQ(list.pointLights[0].position.z, 5.0f);
    EXPECT_FLOAT_EQ(list.pointLights[1].position.z, 12.0f);
    EXPECT_NEAR(list.pointLights[0].color.x, 1.0f, 0.01f);
    test::StepFrames(world, 3);  // half of the flash
    Build();
    ASSERT_EQ(list.pointLights.size(), 2u);
    EXPECT_NEAR(list.pointLights[0].color.x, 0.5f, 0.05f);
    test::StepFrames(world, 4);
    Build();
    EXPECT_TRUE(list.pointLights.empty()) << "burnt out";

    builder.quality = eng::RenderQuality::For(eng::QualityPreset::Low);
    for (eng::SceneObject* o : flashes) {  // lit again
        o->SetActive(false);
        o->SetActive(true);
    }
    Build();
    EXPECT_TRUE(list.pointLights.empty());
}

// The place's own sky and fog, the draw distance that ends the view (the fog closing in first),
// a thinner particle cloud of larger quads, and each instance's texture layer.
TEST_F(DrawList, ThePlaceSetsTheFogAndTheQualityTheReachAndTheParticles) {
    PlaceCamera(world, {0, 0, 0});
    auto& atmosphere = world.CreateObject("Haze").AddComponent<eng::Atmosphere>();
    atmosphere.look.fogStart = 20;
    atmosphere.look.fogEnd = 120;
    atmosphere.look.skyHorizon = {0.5f, 0.5f, 0.5f, 1};
    PlaceShape(world, "sphere", {0, 0, 90});
    eng::SceneObject& wall = PlaceShape(world, "cube", {0, 0, 10});
    wall.GetComponent<eng::MeshRenderer>()->texture = "plaster";
    eng::TextureCatalogue catalogue({"brick", "plaster"});
    world.SetService<eng::TextureCatalogue>(&catalogue);
    auto& smoke = world.CreateObject("Smoke").AddComponent<eng::ParticleEmitter>();
    smoke.Stop();
    smoke.transform().localPosition = {0, 0, 5};
    smoke.Emit(8);

    Build();
    EXPECT_FLOAT_EQ(list.look.fogEnd, 120.0f);
    EXPECT_EQ(list.passes[0].clearColor, eng::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(InstancesOf("sphere"), 1);
    EXPECT_EQ(list.effects.size(), 8u * 6u);
    ASSERT_EQ(InstancesOf("cube"), 1);
    for (const eng::InstancedBatch& b : list.batches)
        if (b.mesh == meshes.Find("cube")) {
            EXPECT_FLOAT_EQ(list.instances[b.firstInstance].texture, 2.0f);
        }

    builder.quality.drawDistance = 60;
    builder.quality.particleDensity = 0.5f;
    Build();
    EXPECT_EQ(InstancesOf("sphere"), 0) << "beyond the draw distance";
    EXPECT_FLOAT_EQ(list.look.fogEnd, 60.0f);
    EXPECT_LE(list.look.fogStart, 36.0f);
    ASSERT_EQ(list.effects.size(), 4u * 6u) << "half the particles";
    const float side = glm::distance(list.effects[0].position, list.effects[1].position);
    EXPECT_NEAR(side, smoke.size * std::sqrt(2.0f), 1e-4f) << "each drawn one grows to make up";
}

}  // namespace
