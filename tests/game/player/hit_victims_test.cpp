// What a shot does to enemies and civilians, in level and level-less modes, and the one-kill rule.
#include <gtest/gtest.h>

#include "game/mission/game_play_script.h"
#include "game/opponents/civilians.h"
#include "game/opponents/enemy.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"
#include "tests/game/player/shot_range.h"

namespace {

// The range with a mission controller and the bullet-time bullet template.
struct Mission : test::ShotRange {
    // The modes and the kill counter live here; the firer reads neither from the cases, which set
    // them through the constructor.
    game::GamePlayScript& controller = world.CreateObject("GamePlay").AddComponent<game::GamePlayScript>();
    eng::SceneObject& muzzleSmoke = world.CreateObject("MuzzleSmoke");

    // A level counts down from toKill. A mode without levels holds the counter at -1, so a case
    // can tell that nothing touched it.
    explicit Mission(bool levels, int toKill) {
        game::Modes mode;
        mode.ContainsLevels = levels;
        controller.modes = {mode};
        controller.EnemiesTokill = levels ? toKill : -1;
        eng::SceneObject& bullet = Template("SlowMotionBullet");
        bullet.AddComponent<game::slowmobullet>();
        firer->slomoBullet = &bullet;
        firer->Position = &muzzleSmoke.transform();
        Frames(1);  // the controller's start finds no store, and leaves the counter alone
    }

    // A victim standing ahead at z: its component on the root, the tagged collider with a free
    // body on a child, as the enemy and civilian templates have them.
    template <class Victim>
    Victim& Place(const char* tag, float z) {
        // The component goes on the root and the collider on a child, so a hit on the body has to
        // find its victim further up the hierarchy.
        eng::SceneObject& root = world.CreateObject(tag);
        root.transform().SetPosition({0, 0, z});
        Victim& victim = root.AddComponent<Victim>();
        Make(
            "Body", {0, 0, 0},
            [&](eng::SceneObject& o) {
                o.tag = tag;
                o.AddComponent<eng::BoxCollider>();
                // Without gravity the body stays at its height, and any movement along z comes
                // from the shots.
                o.AddComponent<eng::RigidBody>().useGravity = false;
            },
            &root.transform());
        Frames(1);
        return victim;
    }
    game::Enemy& PlaceEnemy(float z = 5) { return Place<game::Enemy>("Enemy", z); }

    // Real seconds until every bullet-time bullet is gone; -1 if one is still flying after 30.
    double FlyOut() {
        // Frames are counted in real time, so a slowed clock doesn't shorten the wait: 1800 frames
        // are 30 s. The -1 fails the checks that expect a result above zero.
        for (int i = 1; i <= 30 * 60; ++i) {
            Frames(1);
            if (BulletsInFlight() == 0) return i * test::kFrame;
        }
        return -1;
    }
    int BulletsInFlight() const {
        return static_cast<int>(world.FindObjectsOfType<game::slowmobullet>().size());
    }
    // The firer moves to 5 m short of the enemy on z and isn't turned, so this works only while it
    // faces along +z.
    void AimAt(const game::Enemy& enemy) {
        firer->transform().SetPosition(enemy.transform().position() - eng::Vec3(0, 0, 5));
    }
};

TEST(HitVictims, InALevelTheLastEnemyOfTheTargetGoesByBulletTimeTheOthersAtOnce) {
    Mission mission(true, 3);
    game::Enemy& first = mission.PlaceEnemy();
    game::Enemy& second = mission.PlaceEnemy();
    // PlaceEnemy sets z alone, so the second and third enemies are moved 10 and 20 m aside;
    // otherwise all three would stand in one spot and a shot could hit the wrong one.
    second.transform().SetPosition({10, 0, 5});
    game::Enemy& third = mission.PlaceEnemy();
    third.transform().SetPosition({20, 0, 5});
    mission.Frames(1);

    for (game::Enemy* e : {&first, &second}) {
        mission.AimAt(*e);
        mission.firer->firebullet();
        // The first two die inside the call, with no frame stepped, and take the counter from 3 to
        // 1.
        EXPECT_TRUE(e->IsDead);
    }
    EXPECT_EQ(mission.controller.EnemiesTokill, 1);
    EXPECT_EQ(mission.BulletsInFlight(), 0);

    mission.AimAt(third);
    mission.firer->firebullet();
    // The last kill is counted when the shot is fired, while the enemy is still alive; its death
    // and the run's result come with the bullet.
    EXPECT_EQ(mission.controller.EnemiesTokill, 0);
    EXPECT_FALSE(third.IsDead) << "the bullet kills it when it arrives";
    ASSERT_EQ(mission.BulletsInFlight(), 1);
    const auto* bullet = mission.world.FindObjectOfType<game::slowmobullet>();
    EXPECT_TRUE(bullet->target->IsChildOf(third.transform()));
    // The target's position serves as the direction because the muzzle smoke was never moved from
    // the origin, where the bullet starts. A dot product near 1 means that the two directions
    // agree.
    EXPECT_NEAR(glm::dot(bullet->transform().forward(), glm::normalize(bullet->target->position())), 1.0f,
                1e-3f)
        << "spawned at the muzzle smoke and turned to the target";

    EXPECT_GT(mission.FlyOut(), 0);
    EXPECT_TRUE(third.IsDead);
    // Bullet time has to give the clock back, or the rest of the run would stay slowed.
    EXPECT_EQ(mission.world.clock().timeScale(), 1.0f);
    EXPECT_EQ(mission.controller.result(), game::RunResult::Complete);
}

// Each case fires `rays` at one enemy (a shotgun blast, or a shot at a body on the ground).
struct KillOnceCase {
    // toKill is the counter at the start and counterAfter the one right after the blast; bullets
    // is how many bullet-time bullets that blast may leave in flight.
    const char* name;
    int toKill;
    bool deadBefore;
    int rays;
    int counterAfter;
    int bullets;
};

class KillOnce : public ::testing::TestWithParam<KillOnceCase> {};

TEST_P(KillOnce, AnEnemyCountsOnceHoweverManyRaysHitIt) {
    const KillOnceCase& c = GetParam();
    Mission mission(true, c.toKill);
    game::Enemy& enemy = mission.PlaceEnemy();
    // Die() is called before the shot and doesn't lower the level's counter itself: the rows with
    // a dead enemy expect the number they began with.
    if (c.deadBefore) enemy.Die();
    const eng::Vec3 before = enemy.transform().GetChild(0)->position();
    mission.firer->projectilecount = c.rays;
    // fire() sends out the whole blast of projectilecount rays, where the other cases use
    // firebullet() for a single one.
    mission.firer->fire();

    EXPECT_EQ(mission.controller.EnemiesTokill, c.counterAfter);
    EXPECT_EQ(mission.BulletsInFlight(), c.bullets);
    EXPECT_EQ(mission.Tracers(), c.rays) << "every ray still draws its tracer";
    // The body starts with no children, so its child count is the number of blood marks.
    EXPECT_EQ(enemy.transform().GetChild(0)->childCount(), c.rays) << "and leaves its blood";
    // A last kill may have slowed the clock; at full speed two frames are enough for the push to
    // show in the position.
    mission.world.clock().SetTimeScale(1.0f);
    mission.Frames(2);
    EXPECT_GT(enemy.transform().GetChild(0)->position().z, before.z) << "and pushes the body";
}

// Eight rays at one of three enemies take the counter from 3 to 2, not to -5. At the last one they
// take it from 1 to 0 and launch a single bullet. On a body already dead neither happens. The
// names become the test names, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Rays, KillOnce,
                         ::testing::Values(KillOnceCase{"ShotgunAtOneOfThree", 3, false, 8, 2, 0},
                                           KillOnceCase{"ShotgunAtTheLast", 1, false, 8, 0, 1},
                                           KillOnceCase{"AtABodyOnTheGround", 3, true, 1, 3, 0},
                                           KillOnceCase{"ShotgunAtABodyOnTheGround", 1, true, 8, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HitVictims, InALevelLessModeEnemiesDieAtOnceAndNoCounterMoves) {
    Mission mission(false, 0);
    game::Enemy& enemy = mission.PlaceEnemy();
    mission.firer->firebullet();
    EXPECT_TRUE(enemy.IsDead);
    // The counter keeps the -1 it was given, so the kill shows up in TotalKills alone.
    EXPECT_EQ(mission.controller.EnemiesTokill, -1);
    EXPECT_EQ(mission.controller.TotalKills, 1) << "the death reports the kill";
    EXPECT_EQ(mission.BulletsInFlight(), 0);
}

TEST(HitVictims, ACivilianDiesByBulletTimeInALevelAndAtOnceElsewhere) {
    for (const bool levels : {true, false}) {
        // Each pass builds its own mission, so neither a slowed clock nor a leftover bullet
        // reaches the next one.
        Mission mission(levels, 3);
        game::Civilians& civilian = mission.Place<game::Civilians>("Civilians", 5);
        mission.firer->firebullet();
        // Right after the shot the civilian is alive in a level, where the bullet is still on its
        // way, and dead elsewhere.
        EXPECT_EQ(civilian.IsDead, !levels);
        EXPECT_EQ(mission.BulletsInFlight(), levels ? 1 : 0);
        EXPECT_EQ(mission.controller.EnemiesTokill, levels ? 3 : -1) << "civilians are not kills";
        if (levels) {
            mission.FlyOut();
            EXPECT_TRUE(civilian.IsDead);
        }
    }
}

TEST(HitVictims, ABulletWhoseTargetVanishesStillReportsTheKill) {
    Mission mission(true, 1);
    game::Enemy& enemy = mission.PlaceEnemy();
    mission.firer->firebullet();
    ASSERT_EQ(mission.BulletsInFlight(), 1);
    // The bullet flies for 10 frames before its target is destroyed, so it loses the target in
    // mid-air and not at the launch.
    mission.Frames(10);
    mission.world.Destroy(&enemy.object());
    EXPECT_GT(mission.FlyOut(), 0);
    // With nobody left to hit, the bullet must still end, restore the time scale and let the level
    // finish, or the run would hang in slow motion.
    EXPECT_EQ(mission.world.clock().timeScale(), 1.0f);
    EXPECT_EQ(mission.controller.result(), game::RunResult::Complete) << "the run still reaches its result";
}

TEST(HitVictims, AnArrivalKillsEveryVictimAboveTheTarget) {
    Mission mission(true, 1);
    // The civilian's body carries the Enemy tag and the same root then gets an Enemy as well, so
    // one target has two victims above it. With one kill to go, the shot becomes a bullet, and its
    // arrival must reach both components.
    game::Civilians& civilian = mission.Place<game::Civilians>("Enemy", 5);
    game::Enemy& enemy = civilian.object().AddComponent<game::Enemy>();
    mission.firer->firebullet();
    mission.FlyOut();
    EXPECT_TRUE(civilian.IsDead);
    EXPECT_TRUE(enemy.IsDead);
}

// The bullet-time bullet carries on a gun's shot from its muzzle. A blow has no muzzle, and a gun
// without a spawn point has nowhere to fire it from: either way the last enemy dies at once and
// the run still completes.
TEST(HitVictims, TheLastKillWithNoBulletToCarryItIsAtOnce) {
    for (const bool melee : {true, false}) {
        SCOPED_TRACE(melee ? "melee" : "gun without a spawn point");
        Mission mission(true, 1);
        game::Enemy& enemy = mission.PlaceEnemy(2.5f);
        if (melee) {
            mission.firer->fireMelee();
        } else {
            mission.firer->Position = nullptr;
            mission.firer->firebullet();
            EXPECT_EQ(mission.log.Count("no bullet-time spawn point or bullet template"), 1);
        }
        EXPECT_TRUE(enemy.IsDead);
        EXPECT_EQ(mission.BulletsInFlight(), 0);
        EXPECT_EQ(mission.controller.EnemiesTokill, 0);
        EXPECT_EQ(mission.controller.result(), game::RunResult::Complete);
    }
}

TEST(HitVictims, AShotgunBlastAtACivilianSendsOneBullet) {
    Mission mission(true, 3);
    mission.Place<game::Civilians>("Civilians", 5);
    mission.firer->projectilecount = 8;
    mission.firer->fire();
    EXPECT_EQ(mission.BulletsInFlight(), 1);
}

}  // namespace
