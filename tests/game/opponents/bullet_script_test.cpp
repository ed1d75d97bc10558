// Enemy bullets: one ray per frame over the stretch ahead, so they stop at the first surface at
// any speed; damage for "HitBox" objects, a mark on untagged ones, a push for any body.
#include "game/opponents/bullet_script.h"

#include <gtest/gtest.h>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "tests/game/opponents/opponents_world.h"

namespace {

using game::BulletScript;
using test::Vec3;

// Stands in for the player's receiver of the "Damage" message.
struct DamageProbe : eng::Component {
    // Kept as a list so that a test can tell one hit from two.
    std::vector<game::bulletinfo> received;
    void Damage(game::bulletinfo info) { received.push_back(info); }
    // Ties the method to the message name by which the bullet's damage arrives; without it the
    // list would stay empty even on a hit.
    void Fields(eng::FieldList& f) override { f.Message("Damage", this, &DamageProbe::Damage); }
};

struct Bullets : ::testing::Test {
    eng::LogCapture log;
    test::OpponentsWorld town;
    // The three templates live in the template scene, and the tests rely on their not being
    // counted: an expected count of 0 sparks holds although the template has that name.
    eng::SceneObject& bullet = town.world.CreateObject("EnemyBullet", &town.world.templateScene());
    eng::SceneObject& spark = town.world.CreateObject("Spark", &town.world.templateScene());
    eng::SceneObject& hole = town.world.CreateObject("Hole", &town.world.templateScene());

    Bullets() {
        auto& script = bullet.AddComponent<BulletScript>();
        // A mask of -1 has every bit set, so no layer is left out of the ray.
        script.layerMask = -1;
        script.hitEffect = &spark;
        script.missEffect = &hole;
        town.Frames(1);  // a frame's time for the first step: 1000 m/s covers 16.7 m
    }

    // A wall across the bullet's path, its near face at z.
    eng::SceneObject& Wall(float z, float thickness, const std::string& tag, bool dynamic = false) {
        // Half the thickness is added so that the near face, not the centre, lies at z: a wall at
        // 40 with thickness 0.5 is centred at 40.25.
        return town.Make("Wall", {0, 1, z + thickness / 2}, [&](eng::SceneObject& o) {
            o.tag = tag;
            o.AddComponent<eng::BoxCollider>().size = Vec3(6, 4, thickness);
            // Each wall gets a probe whatever its tag, so the tests can also prove that an
            // untagged or otherwise tagged wall receives no damage.
            o.AddComponent<DamageProbe>();
            // Gravity is off so that the bullet's push is what sets the body moving.
            if (dynamic) o.AddComponent<eng::RigidBody>().useGravity = false;
        });
    }
    // The identity rotation sends the bullet along +z, and height 1 is the height of the wall's
    // centre.
    eng::Ref<eng::SceneObject> Fire() { return eng::Spawn(bullet, Vec3(0, 1, 0), eng::Quat(1, 0, 0, 0)); }
    int Count(const char* name) {
        int n = 0;
        // The comparison adds 1 for a matching name and 0 otherwise.
        town.world.ForEachObject(true, [&](eng::SceneObject& o) { n += o.name == name; });
        return n;
    }
};

struct HitCase {
    const char* name;
    std::string tag;
    float z;
    float thickness;
    bool dynamic;
    bool damages;
    bool marks;
};

class BulletHits : public Bullets, public ::testing::WithParamInterface<HitCase> {};

TEST_P(BulletHits, StopAtTheFirstSurfaceDoWhatItsTagAsksAndGo) {
    const HitCase& c = GetParam();
    eng::SceneObject& wall = Wall(c.z, c.thickness, c.tag, c.dynamic);
    const eng::Ref<eng::SceneObject> shot = Fire();
    // The first step covers 16.7 metres, so walls at 5 and 8 are hit inside the spawn call, before
    // any further frame runs.
    if (c.z < 16.0f) {
        EXPECT_TRUE(shot->GetComponent<BulletScript>()->hasHit()) << "hit in its creation step";
    }
    // Thirty frames cover about 500 metres, well past the farthest wall at 100; the loop ends
    // early at the hit, so the removal times below are counted from it.
    for (int f = 0; f < 30 && !shot->GetComponent<BulletScript>()->hasHit(); ++f) town.Frames(1);
    ASSERT_TRUE(shot->GetComponent<BulletScript>()->hasHit()) << "it never passes through";
    EXPECT_NEAR(shot->transform().position().z, c.z, 1e-3f) << "moved to the hit point";
    EXPECT_FALSE(shot->GetComponent<BulletScript>()->enabled());
    EXPECT_EQ(log.Count("HitPoint :- Wall " + c.tag), 1);
    EXPECT_EQ(log.Count("Applying Damage"), 1);

    const auto& received = wall.GetComponent<DamageProbe>()->received;
    // Asserted before the first element is read, since the list is empty for walls that take no
    // damage.
    ASSERT_EQ(received.size(), c.damages ? 1u : 0u);
    if (c.damages) {
        EXPECT_EQ(received[0].damage, 16.0f);
        EXPECT_EQ(received[0].HitingOBJ.get(), shot.get()) << "the bullet names itself";
        EXPECT_EQ(Count("Spark"), 1) << "the hit effect";
    }
    EXPECT_EQ(Count("Hole"), c.marks ? 1 : 0);
    if (c.marks) {
        eng::Transform* mark = wall.transform().Find("Hole");
        ASSERT_NE(mark, nullptr) << "stuck to what it hit";
        // The near face looks back at the shooter, so its normal is -z.
        EXPECT_GT(glm::dot(mark->up(), Vec3(0, 0, -1)), 0.999f) << "up along the surface normal";
    }

    // The push needs physics steps before it shows as velocity.
    town.Frames(2);
    if (c.dynamic) {
        EXPECT_GT(wall.GetComponent<eng::RigidBody>()->velocity().z, 0.0f) << "pushed along the flight";
    }
    // Two frames and 0.4 seconds make about 0.43 since the hit, and the next 0.2 make 0.63, so the
    // two checks bracket the half second.
    town.Seconds(0.4);
    EXPECT_TRUE(shot);
    town.Seconds(0.2);
    EXPECT_FALSE(shot) << "removed half a second after the push";
    town.Seconds(1);
    EXPECT_EQ(Count("Spark"), 0) << "the hit effect goes after its time";
    EXPECT_EQ(Count("Hole"), c.marks ? 1 : 0) << "a mark stays";
}

// Each tag has its own outcome: "HitBox" damages, "Untagged" marks, and another tag does neither.
// The last wall is 2 centimetres thick against a step of 16.7 metres, so testing just the bullet's
// position in each frame would almost surely miss it.
INSTANTIATE_TEST_SUITE_P(
    Table, BulletHits,
    ::testing::Values(HitCase{"HitBoxWithinTheFirstStep", "HitBox", 5, 0.5f, false, true, false},
                      HitCase{"UntaggedWallFarAway", "Untagged", 40, 0.5f, false, false, true},
                      HitCase{"OtherTagBodyIsOnlyPushed", "Enemy", 8, 0.5f, true, false, false},
                      HitCase{"ThinWallAtFullSpeed", "Untagged", 100, 0.02f, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bullets, ABulletThatHitsNothingIsGoneAfterItsLifetimeWithoutAnyEffect) {
    const eng::Ref<eng::SceneObject> shot = Fire();
    // At 1000 metres a second the bullet is about 2900 metres away by now. The checks at 2.9 and
    // 3.1 seconds bracket its lifetime.
    town.Seconds(2.9);
    ASSERT_TRUE(shot);
    EXPECT_GT(shot->transform().position().z, 2000.0f);
    town.Seconds(0.2);
    EXPECT_FALSE(shot);
    EXPECT_EQ(Count("Spark") + Count("Hole"), 0);
    EXPECT_EQ(log.Count("Applying Damage"), 0);
}

}  // namespace
