// The marksman: its cadence in game time, its per-axis spread, and turning to face the target.
#include "game/opponents/look_at_chest_and_object_script.h"

#include <gtest/gtest.h>

#include "tests/game/opponents/opponents_world.h"

namespace {

using game::LookAtChestAndObjectScript;
using test::Vec3;

// A shooter at the origin with its muzzle 1.5 m up, aiming at a target 20 m ahead.
struct Range {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    eng::SceneObject& shot = town.world.CreateObject("Shot", &town.world.templateScene());
    eng::SceneObject& target = town.Point({0, 1.5f, 20}, "Target");
    LookAtChestAndObjectScript* marksman = nullptr;
    eng::Transform* muzzlePoint = nullptr;

    Range() {
        town.Make("Shooter", {0, 0, 0}, [&](eng::SceneObject& o) {
            marksman = &o.AddComponent<LookAtChestAndObjectScript>();
            eng::SceneObject& point = town.world.CreateObject("BulletSpawnPoint");
            point.transform().SetParent(&o.transform(), false);
            point.transform().localPosition = Vec3(0, 1.5f, 0);
            muzzlePoint = &point.transform();
            marksman->BulletSpawnPoint = muzzlePoint;
            marksman->CutSceneBullet = &shot;
            marksman->Target = &target.transform();
            marksman->CanFire = true;
        });
    }

    std::vector<eng::SceneObject*> Shots() {
        std::vector<eng::SceneObject*> out;
        town.world.ForEachObject(false, [&](eng::SceneObject& o) {
            if (o.name == "Shot") out.push_back(&o);
        });
        return out;
    }
};

struct Marksman : ::testing::Test, Range {};

// One shot per fireRate seconds of game time: at half speed they come half as often in real time.
TEST(MarksmanCadence, FiresOncePerFireRateOfGameTimeAtAnyTimeScale) {
    for (float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        Range m;
        m.town.world.clock().SetTimeScale(scale);
        std::vector<int> shotFrames;
        const int frames = static_cast<int>(4.0f / scale * 60.0f);
        for (int f = 1; f <= frames; ++f) {
            const size_t before = m.Shots().size();
            m.town.Frames(1);
            if (m.Shots().size() > before) shotFrames.push_back(f);
        }
        ASSERT_GE(shotFrames.size(), 9u) << "4 s of game time at 0.4 s a shot";
        EXPECT_LE(shotFrames.size(), 10u);
        for (size_t i = 1; i < shotFrames.size(); ++i) {
            const double realGap = (shotFrames[i] - shotFrames[i - 1]) / 60.0;
            EXPECT_GE(realGap, 0.4 / scale);
            EXPECT_LE(realGap, 0.4 / scale + 2.0 / 60.0);
        }
    }
}

TEST_F(Marksman, WithoutCanFireItHoldsFireButStillTurnsToFaceTheTarget) {
    marksman->CanFire = false;
    marksman->StartLookAt = true;
    target.transform().SetPosition({20, 5, 0});
    town.Seconds(3);
    EXPECT_TRUE(Shots().empty());
    const Vec3 facing = marksman->transform().forward();
    EXPECT_GT(facing.x, 0.99f) << "turned on the horizontal plane towards the target";
    EXPECT_NEAR(facing.y, 0.0f, 1e-4f);
}

// The spread scales x and y by separate draws and leaves z: an aim along one world axis keeps its
// direction, a diagonal one scatters.
TEST_F(Marksman, SpreadKeepsAxisAlignedAimsAndScattersDiagonalOnes) {
    marksman->Inaccuracy = {0.5f, 1.5f};
    marksman->SetEnabled(false);
    const Vec3 from = muzzlePoint->position();
    struct Aim {
        Vec3 direction;
        bool keeps;
    };
    for (const Aim& aim : {Aim{{1, 0, 0}, true}, Aim{{0, -1, 0}, true}, Aim{{0, 0, 1}, true},
                           Aim{{0, 0, -1}, true}, Aim{glm::normalize(Vec3(1, 1, 1)), false}}) {
        SCOPED_TRACE(testing::Message()
                     << aim.direction.x << " " << aim.direction.y << " " << aim.direction.z);
        target.transform().SetPosition(from + 10.0f * aim.direction);
        float worst = 1.0f;
        for (int i = 0; i < 10; ++i) {
            marksman->Run(marksman->SingleFire());
            worst = std::min(worst, glm::dot(Shots().back()->transform().forward(), aim.direction));
        }
        if (aim.keeps)
            EXPECT_GT(worst, 0.99999f);
        else
            EXPECT_LT(worst, 0.999f);
    }
}

}  // namespace
