/*
 * Checks who hears trigger and collision callbacks, how often and with what data. Each test builds
 * a PhysicsScene, attaches probes that record what they hear, steps some frames and then compares
 * the records. Probes go on before the frames that matter, since they know only what reached them.
 * Two probes extend ContactProbe, one to read the body's speed during the callback and one to
 * destroy what it touches; both call the base first so the event is still recorded.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_mover.h"
#include "tests/engine/physics/physics_scene.h"

namespace {

using eng::Collider;
using eng::SceneObject;
using eng::Vec3;
using test::ContactProbe;
using test::PhysicsScene;

using Colliders = std::vector<Collider*>;

TEST(Triggers, BodyFallingThroughEntersOnceAndExitsOnce) {
    PhysicsScene scene;
    SceneObject& zone = scene.Box("Zone", {0, 5, 0}, Vec3(4, 2, 4), 0, true);
    SceneObject& body =
        scene.Make("Body", {0, 10, 0}, [](SceneObject& o) { o.AddComponent<eng::RigidBody>(); });
    // The collider sits on a child while the RigidBody is on the parent, so the test can tell the
    // two listeners apart.
    SceneObject& shell = scene.Make(
        "Shell", Vec3(0), [](SceneObject& o) { o.AddComponent<eng::SphereCollider>(); }, &body.transform());
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    auto& bodyProbe = body.AddComponent<ContactProbe>();
    auto& shellProbe = shell.AddComponent<ContactProbe>();
    Collider* zoneCollider = zone.GetComponent<Collider>();
    Collider* shellCollider = shell.GetComponent<Collider>();

    scene.Frames(120);  // two seconds: about 20 m down, through the zone

    EXPECT_LT(body.transform().position().y, 0.0f);
    // Comparing whole lists checks the number of events along with the collider: a second enter
    // would make the list longer.
    EXPECT_EQ(zoneProbe.entered, Colliders{shellCollider});
    EXPECT_EQ(zoneProbe.exited, Colliders{shellCollider});
    for (ContactProbe* probe : {&shellProbe, &bodyProbe}) {
        EXPECT_EQ(probe->entered, Colliders{zoneCollider})
            << "the collider's object and its body's object hear it";
        EXPECT_EQ(probe->exited, Colliders{zoneCollider});
    }
}

TEST(Triggers, ColliderThatLeavesTheWorldInsideSendsNoExit) {
    PhysicsScene scene;
    SceneObject& zone = scene.Box("Zone", Vec3(0), Vec3(4), 0, true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    SceneObject& ball = scene.Ball("Ball", Vec3(0));
    // With gravity the ball would fall out of the zone and cause a real exit; without it, it stays
    // at the centre.
    ball.GetComponent<eng::RigidBody>()->useGravity = false;
    scene.Frames(3);
    ASSERT_EQ(zoneProbe.entered.size(), 1u);

    ball.GetComponent<eng::SphereCollider>()->SetEnabled(false);
    scene.Frames(3);
    EXPECT_TRUE(zoneProbe.exited.empty());
    ball.GetComponent<eng::SphereCollider>()->SetEnabled(true);
    scene.Frames(3);
    // The list covers the whole test: one enter from the start and one after enabling.
    EXPECT_EQ(zoneProbe.entered.size(), 2u) << "back in the world, it enters again";

    scene.world.Destroy(&ball);
    scene.Frames(3);
    EXPECT_TRUE(zoneProbe.exited.empty());
}

TEST(Triggers, MoverWalkingThroughIsSeen) {
    PhysicsScene scene;
    scene.Floor();
    // The zone spans z = 2 to 4, so the walk from 0 to 6 starts before it and ends clear of it.
    SceneObject& zone = scene.Box("Zone", {0, 1, 3}, Vec3(2), 0, true);
    auto& zoneProbe = zone.AddComponent<ContactProbe>();
    SceneObject& player = scene.Make("Player", {0, 0.1f, 0}, [](SceneObject& o) {
        o.AddComponent<eng::CharacterMover>().center = Vec3(0, 1, 0);
    });
    auto& mover = *player.GetComponent<eng::CharacterMover>();
    for (int i = 0; i < 120; ++i) {
        mover.Move(Vec3(0, -0.05f, 0.05f));  // 3 m/s forward, six metres in all
        scene.Frames(1);
    }
    EXPECT_EQ(zoneProbe.entered, Colliders{&mover});
    EXPECT_EQ(zoneProbe.exited, Colliders{&mover});
}

// Records a collision and what its own body looked like when it came.
class ImpactProbe : public ContactProbe {
  public:
    // A length is never negative, so -1 means that no collision has been measured yet.
    float speedAtImpact = -1.0f;
    void OnCollisionEnter(const eng::Collision& c) override {
        ContactProbe::OnCollisionEnter(c);
        if (auto* body = object().GetComponent<eng::RigidBody>())
            speedAtImpact = glm::length(body->velocity());
    }
};

TEST(Collisions, EnterComesOnceAfterTheStepThatMadeIt) {
    PhysicsScene scene;
    SceneObject& floor = scene.Floor();
    SceneObject& ball = scene.Ball("Ball", {0, 1.5f, 0});  // one metre of fall: 4.4 m/s at impact
    auto& floorProbe = floor.AddComponent<ContactProbe>();
    auto& ballProbe = ball.AddComponent<ImpactProbe>();

    // The fall takes under half a second; the rest of the three seconds would show up any enter
    // repeated while the ball rests.
    scene.Frames(180);

    ASSERT_EQ(ballProbe.collisions.size(), 1u) << "resting on the floor is one contact";
    ASSERT_EQ(floorProbe.collisions.size(), 1u);
    const eng::Collision& hitBall = ballProbe.collisions[0];
    EXPECT_EQ(hitBall.collider, floor.GetComponent<Collider>());
    EXPECT_EQ(hitBall.object, &floor);
    EXPECT_NEAR(hitBall.normal.y, 1.0f, 1e-3f) << "from the other towards this one";
    EXPECT_NEAR(hitBall.point.y, 0.0f, 0.05f);
    // The velocity is the other's minus one's own: 0 - (-4.4) for the ball, and -4.4 - 0 for the
    // floor below.
    EXPECT_NEAR(hitBall.relativeVelocity.y, 4.4f, 0.3f) << "the speed before the impact";
    EXPECT_LT(ballProbe.speedAtImpact, 1.0f) << "the step has already stopped the ball";
    const eng::Collision& hitFloor = floorProbe.collisions[0];
    EXPECT_EQ(hitFloor.object, &ball);
    EXPECT_EQ(hitFloor.body, ball.GetComponent<eng::RigidBody>());
    EXPECT_NEAR(hitFloor.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hitFloor.relativeVelocity.y, -4.4f, 0.3f);
}

// Destroys whatever touches it, as pickups and kill zones do.
class Destroyer : public ContactProbe {
  public:
    void OnCollisionEnter(const eng::Collision& c) override {
        ContactProbe::OnCollisionEnter(c);
        // Runs inside the callback, after the base has made its record. From here on the recorded
        // collider pointer may be counted but not followed.
        world().DestroyNow(&c.collider->object());
    }
    void OnTriggerEnter(Collider& other) override {
        ContactProbe::OnTriggerEnter(other);
        world().DestroyNow(&other.object());
    }
};

TEST(Collisions, CallbacksMayDestroyWhatTheyTouch) {
    PhysicsScene scene;
    scene.Floor().AddComponent<Destroyer>();
    // The pickup fills y = 0 to 1 at x = 3, right under the thrown ball, so that ball goes through
    // OnTriggerEnter while the dropped one goes through OnCollisionEnter on the floor.
    scene.Box("Pickup", {3, 0.5f, 0}, Vec3(1), 0, true).AddComponent<Destroyer>();
    // A Ref tests false once its object is destroyed, so the checks at the end need not touch the
    // object.
    eng::Ref<SceneObject> dropped(scene.Ball("Dropped", {0, 1, 0}));
    eng::Ref<SceneObject> thrown(scene.Ball("Thrown", {3, 3, 0}));

    scene.Frames(120);  // the sanitizers watch that nothing touches them afterwards

    EXPECT_FALSE(dropped);
    EXPECT_FALSE(thrown);
}

}  // namespace
