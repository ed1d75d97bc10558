// The engine assembled as the game runs it: a scene from content gets its physics and its
// walkable mesh, and its agents find their way.
#include "engine/runtime/runtime.h"

#include <gtest/gtest.h>

#include "engine/navigation/nav_agent.h"
#include "engine/physics/rigid_body.h"

namespace {

// The path is relative, so the tests using it must run from the directory that contains "tests";
// the project settings test below builds its path from FPS_SOURCE_DIR instead.
eng::RuntimeOptions FixtureOptions() {
    eng::RuntimeOptions o;
    o.contentRoot = "tests/e2e/fixtures";
    return o;
}

TEST(Runtime, ALoadedSceneIsWalkableAndFallsUnderGravity) {
    eng::Runtime runtime(FixtureOptions());
    ASSERT_TRUE(runtime.scenes().Load("Yard", eng::Scenes::LoadMode::Single));
    eng::World& world = runtime.world();

    eng::NavAgent* walker = world.Find("Walker")->GetComponent<eng::NavAgent>();
    // The agent has to stand on the mesh before it can be given a destination, so this is asserted
    // first.
    ASSERT_TRUE(walker->isOnNavMesh());
    ASSERT_TRUE(walker->SetDestination({6, 0, 0}));  // the far side of the wall
    const eng::Vec3 crateStart = world.Find("Crate")->transform().position();
    for (int i = 0; i < 60 * 8; ++i) runtime.Step();

    const eng::Vec3 end = walker->transform().position();
    // The wall blocks the straight line, so arriving within half a metre shows that the path led
    // around it.
    EXPECT_NEAR(end.x, 6.0f, 0.5f);
    EXPECT_NEAR(end.z, 0.0f, 0.5f);
    const eng::Vec3 crate = world.Find("Crate")->transform().position();
    EXPECT_LT(crate.y, crateStart.y - 1.0f) << "the crate fell onto the ground";
    EXPECT_GT(crate.y, 0.0f) << "and rests on it";
}

TEST(Runtime, ProjectSettingsShapeThePhysics) {
    std::vector<eng::ContentError> errors;
    const eng::ProjectSettings project = eng::ProjectSettings::Load(FPS_SOURCE_DIR "/content", errors);
    const eng::PhysicsSettings physics = eng::PhysicsSettingsFrom(project);
    // Layers are looked up by name, so renumbering them in the project settings doesn't break
    // these checks.
    EXPECT_FALSE(physics.LayersCollide(project.LayerIndex("Player"), project.LayerIndex("Weapon")));
    EXPECT_TRUE(physics.LayersCollide(project.LayerIndex("Player"), project.LayerIndex("Enemy")));
    // The shift selects layer 2's bit, with value 4; a zero result means that queries without a
    // mask of their own pass over that layer.
    EXPECT_EQ(physics.defaultQueryMask & (1u << 2), 0u);
}

}  // namespace
