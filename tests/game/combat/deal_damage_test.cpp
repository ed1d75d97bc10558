// The one damage entry point: every kind of hit on every kind of victim, and what each victim
// made of it.
#include "game/combat/damage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/player/playercontroller.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using game::DamageKind;
using game::HitOutcome;

enum class Victim { Player, Enemy, Civilian, Prop };

struct HitCase {
    const char* name;
    DamageKind kind;
    Victim victim;
    bool dies;   // enemies and civilians
    bool heard;  // the victim announced the hit
};

// Records every hit a victim announced.
struct Announcements {
    struct Heard {
        DamageKind kind;
        HitOutcome outcome;
    };
    std::vector<Heard> heard;
    void On(const game::bulletinfo& hit, eng::Component&, HitOutcome outcome) {
        heard.push_back({hit.kind, outcome});
    }
};

struct Range : test::PhysicsScene {
    eng::LogCapture log;  // the bare player has no mover and says so

    // The victim's component on a root, the tagged collider with a free body on a child, as the
    // templates have them; the player's own object is its hit box.
    eng::SceneObject& Place(Victim victim) {
        eng::SceneObject& root = world.CreateObject("Victim");
        root.transform().SetPosition({0, 0, 5});
        const char* tag = "Untagged";
        switch (victim) {
            case Victim::Player:
                root.tag = "HitBox";
                root.AddComponent<game::playercontroller>();
                return root;
            case Victim::Enemy:
                root.AddComponent<game::Enemy>();
                tag = "Enemy";
                break;
            case Victim::Civilian:
                root.AddComponent<game::Civilians>();
                tag = "Civilians";
                break;
            case Victim::Prop:
                tag = "concrete";
                break;
        }
        return Make(
            "Part", {0, 0, 0},
            [&](eng::SceneObject& o) {
                o.tag = tag;
                o.AddComponent<eng::BoxCollider>();
                o.AddComponent<eng::RigidBody>().useGravity = false;
            },
            &root.transform());
    }
};

class DealDamage : public ::testing::TestWithParam<HitCase> {};

TEST_P(DealDamage, TheVictimDecidesWhatTheHitMeans) {
    const HitCase& c = GetParam();
    Range range;
    eng::SceneObject& struck = range.Place(c.victim);
    eng::SceneObject& source = range.world.CreateObject("Source");
    range.Frames(1);
    Announcements listener;
    game::VictimHit.Add(&listener, &Announcements::On);

    game::bulletinfo hit;
    hit.damage = 120;
    hit.HitingOBJ = &source;
    hit.kind = c.kind;
    hit.direction = {0, 0, 1};
    hit.point = struck.transform().position();
    game::DealDamage(struck, hit);
    game::VictimHit.Remove(&listener, &Announcements::On);

    const HitOutcome expected = c.dies ? HitOutcome::Killed : HitOutcome::Hurt;
    ASSERT_EQ(listener.heard.size(), c.heard ? 1u : 0u);
    if (c.heard) {
        EXPECT_EQ(listener.heard[0].kind, c.kind);
        EXPECT_EQ(listener.heard[0].outcome, expected);
    }
    eng::SceneObject& root = c.victim == Victim::Player ? struck : struck.transform().parent()->object();
    if (auto* player = root.GetComponent<game::playercontroller>()) {
        EXPECT_FLOAT_EQ(player->hitpoints, player->maxhitpoints - 120) << "every kind hurts the player";
    }
    if (auto* enemy = root.GetComponent<game::Enemy>()) {
        EXPECT_EQ(enemy->IsDead, c.dies);
    }
    if (auto* civilian = root.GetComponent<game::Civilians>()) {
        EXPECT_EQ(civilian->IsDead, c.dies);
    }
    if (c.heard && c.victim != Victim::Player) {
        range.Frames(2);
        EXPECT_GT(struck.transform().position().z, 5.0f) << "a counted hit throws the struck part";
    }
}

constexpr HitCase kCases[] = {
    {"GunRayOnThePlayer", DamageKind::GunRay, Victim::Player, false, true},
    {"PelletOnThePlayer", DamageKind::ShotgunPellet, Victim::Player, false, true},
    {"MeleeOnThePlayer", DamageKind::Melee, Victim::Player, false, true},
    {"EnemyBulletOnThePlayer", DamageKind::EnemyBullet, Victim::Player, false, true},
    {"FallOnThePlayer", DamageKind::Fall, Victim::Player, false, true},
    {"GunRayOnAnEnemy", DamageKind::GunRay, Victim::Enemy, true, true},
    {"PelletOnAnEnemy", DamageKind::ShotgunPellet, Victim::Enemy, true, true},
    {"MeleeOnAnEnemy", DamageKind::Melee, Victim::Enemy, true, true},
    {"EnemyBulletOnAnEnemy", DamageKind::EnemyBullet, Victim::Enemy, false, false},
    {"FallOnAnEnemy", DamageKind::Fall, Victim::Enemy, false, false},
    {"GunRayOnACivilian", DamageKind::GunRay, Victim::Civilian, true, true},
    {"PelletOnACivilian", DamageKind::ShotgunPellet, Victim::Civilian, true, true},
    {"MeleeOnACivilian", DamageKind::Melee, Victim::Civilian, true, true},
    {"EnemyBulletOnACivilian", DamageKind::EnemyBullet, Victim::Civilian, false, false},
    {"FallOnACivilian", DamageKind::Fall, Victim::Civilian, false, false},
    {"GunRayOnAProp", DamageKind::GunRay, Victim::Prop, false, false},
    {"MeleeOnAProp", DamageKind::Melee, Victim::Prop, false, false},
};

INSTANTIATE_TEST_SUITE_P(Kinds, DealDamage, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the collider that carries the victim's tag kills: a hit on an enemy's other parts (a
// headshot collider, a hit box) is not the enemy's.
TEST(DealDamageParts, AnEnemyTakesOnlyHitsOnItsEnemyCollider) {
    Range range;
    eng::SceneObject& part = range.Place(Victim::Enemy);
    part.tag = "Headshot";
    range.Frames(1);
    game::bulletinfo hit;
    hit.kind = DamageKind::GunRay;
    game::DealDamage(part, hit);
    EXPECT_FALSE(part.transform().parent()->object().GetComponent<game::Enemy>()->IsDead);
}

}  // namespace
