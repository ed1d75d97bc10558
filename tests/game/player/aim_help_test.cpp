// Auto-fire and aim assist, the two Controls settings that help the player's aim.
#include <gtest/gtest.h>

#include "game/player/look_scale.h"
#include "game/player/playerrotate.h"
#include "game/progress/player_pref_manager.h"
#include "tests/game/player/armoury.h"

namespace {

// The armoury's player with the device store and the progress manager, the look camera under the
// body so turning aims the ray, and a 1 m box 5 m ahead on the named layer.
struct AimRange : test::Armoury {
    std::unique_ptr<eng::PreferenceStore> store = eng::PreferenceStore::InMemory();
    game::playerrotate* body = nullptr;

    explicit AimRange(const char* targetLayer) {
        world.SetService(store.get());
        world.CreateObject("PlayerPrefManager").AddComponent<game::PlayerPrefManager>();
        firer->object().transform().SetParent(&root.transform());
        body = &root.AddComponent<game::playerrotate>();
        if (targetLayer != nullptr) Target("Untagged", scenes.settings().LayerIndex(targetLayer), false);
    }
};

TEST(AutoFire, FiresOnAnEnemyAndNeverOnACivilianOrAWall) {
    struct Case {
        const char* name;
        int setting;
        const char* target;  // the layer of the box ahead; null: only the wall
        bool fires;
    } cases[] = {
        {"on an enemy", 1, "Enemy", true},
        {"on an enemy's hit box", 1, "HitBoxLayer", true},
        {"on a civilian", 1, "Civilian", false},
        {"on the wall", 1, nullptr, false},
        {"switched off, on an enemy", 0, "Enemy", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimRange range(c.target);
        range.store->SetInt("AutoFire", c.setting);
        range.Draw();
        const int before = range.gun->currentammo;
        range.Seconds(1.0);
        EXPECT_EQ(range.gun->currentammo < before, c.fires) << range.gun->currentammo << " of " << before;
    }
}

// One frame of look input across, after a frame that lets the ray see what is ahead.
float OneTurn(AimRange& range, float input) {
    range.Frames(1);
    const float before = range.body->rotationX;
    range.controls.SetAxis("Mouse X", input);
    range.Frames(1);
    range.controls.SetAxis("Mouse X", 0.0f);
    return range.body->rotationX - before;
}

TEST(AimAssist, SlowsTheLookOverAnEnemyOnly) {
    struct Case {
        const char* name;
        int level;
        const char* target;
        float factor;
    } cases[] = {
        {"off", 0, "Enemy", 1.0f},
        {"low over an enemy", 1, "Enemy", game::LookScale::kAssistLow},
        {"high over an enemy", 2, "Enemy", game::LookScale::kAssistHigh},
        {"high over a civilian", 2, "Civilian", 1.0f},
        {"high over nothing", 2, nullptr, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AimRange range(c.target);
        range.store->SetInt("AimAssist", c.level);
        range.store->SetFloat("Player_MoveSpeed", 2.0f);
        range.Frames(2);
        EXPECT_NEAR(OneTurn(range, 0.5f), 0.5f * 2.0f * c.factor, 1e-4f);
    }
}

TEST(AimAssist, NeverTurnsTheViewByItself) {
    AimRange range(nullptr);
    range.store->SetInt("AimAssist", 2);
    // An enemy just off the cross-hair to the right, where a pull would turn towards it.
    range.Make("Enemy", {0.9f, 0, 5}, [&](eng::SceneObject& o) {
        o.layer = range.scenes.settings().LayerIndex("Enemy");
        o.AddComponent<eng::BoxCollider>().size = eng::Vec3(0.5f);
    });
    range.Seconds(1.0);
    EXPECT_EQ(range.body->rotationX, 0.0f) << "no input, no turn";
    EXPECT_NEAR(OneTurn(range, 1.0f), 10.0f, 1e-4f) << "the player's turn onto it is at full speed";
    range.Seconds(1.0);
    const float resting = range.body->rotationX;
    ASSERT_TRUE(range.firer->onEnemy) << "the turn brought the cross-hair onto it";
    range.Seconds(1.0);
    EXPECT_EQ(range.body->rotationX, resting) << "resting on the enemy, the view stays where it was left";
}

}  // namespace
