// A biker level's bike: it seats the scene's enemy agent, drives to its destination, and drops
// its rider once when he is killed.
#include "game/opponents/bike_script.h"

#include <gtest/gtest.h>

#include "tests/game/opponents/opponents_world.h"

namespace {

using test::FlatDistance;
using test::Vec3;

// Follows one bike from an empty start to the death of its rider. The fixture builds a
// destination, an enemy already set to ride, and a bike with an agent and a seat; the bike then
// finds and seats the enemy by itself as time advances. Both tests read the result from the
// rider's parent transform: the bike while he rides, null once he is dropped.
struct BikeRide : ::testing::Test {
    eng::LogCapture quiet;
    test::OpponentsWorld town;
    eng::SceneObject& destination = town.Point({0, 0, 15}, "Destination");
    game::Enemy& rider = town.Enemy({5, 0, -15}, game::Enemy::Behaviour::MoveRandomly, &destination, false);
    game::BikeScript* bike = nullptr;
    eng::Transform* seat = nullptr;

    BikeRide() {
        // Called before the bike exists, so the rider's own update and agent are already off when
        // he is seated.
        rider.StartRidding();
        town.Make("Bike", {0, 0, -15}, [&](eng::SceneObject& o) {
            auto& agent = o.AddComponent<eng::NavAgent>();
            agent.speed = 8.0f;
            agent.acceleration = 50.0f;
            bike = &o.AddComponent<game::BikeScript>();
            bike->Destination = &destination.transform();
            eng::SceneObject& s = town.world.CreateObject("Seat");
            s.transform().SetParent(&o.transform(), false);
            // The seat and the seated rider are both children of the bike, so their local
            // positions can be compared directly.
            s.transform().localPosition = Vec3(0, 0.3f, -0.2f);
            seat = &s.transform();
            bike->RidderPoint = seat;
        });
    }
    eng::Transform& bikeTransform() { return bike->transform(); }
};

TEST_F(BikeRide, HalfASecondInItSeatsTheRiderAndCarriesHimToTheDestination) {
    EXPECT_FALSE(rider.enabled()) << "a rider's own update is off";
    EXPECT_FALSE(rider.rig.agent->enabled());
    EXPECT_TRUE(rider.rig.anim->GetBool("Bikeer"));
    town.Seconds(0.4);
    // Checks at 0.4 and 0.6 seconds bracket the half-second delay.
    EXPECT_FALSE(bike->Ridder);
    town.Seconds(0.2);
    ASSERT_EQ(rider.transform().parent(), &bikeTransform());
    EXPECT_EQ(rider.transform().localPosition, seat->localPosition);
    EXPECT_EQ(bike->enemy.get(), &rider);

    // The way is 30 metres, a little under four seconds at speed 8, so six seconds leave time to
    // speed up and arrive.
    town.Seconds(6);
    EXPECT_LT(FlatDistance(bikeTransform().position(), destination.transform().position()), 2.0f);
    EXPECT_EQ(rider.transform().parent(), &bikeTransform()) << "a living rider stays on";
    EXPECT_LT(FlatDistance(rider.transform().position(), bikeTransform().position()), 0.5f);
}

TEST_F(BikeRide, ItDropsItsDeadRiderOnceAndStopsForGood) {
    // He is seated after half a second, so the bike has been driving for about one second and is
    // still short of its destination when he dies.
    town.Seconds(1.5);
    ASSERT_EQ(rider.transform().parent(), &bikeTransform());
    rider.Die();
    town.Frames(1);
    EXPECT_EQ(rider.transform().parent(), nullptr) << "he falls off as a ragdoll";
    EXPECT_TRUE(bike->stopped());
    EXPECT_TRUE(bike->object().GetComponent<eng::NavAgent>()->isStopped());

    // Whatever happens to the body afterwards, the bike reacted once.
    town.Seconds(0.5);  // it brakes
    // The body is put back by hand: a second drop would clear the parent again, and the check
    // below would see it.
    rider.transform().SetParent(&bikeTransform());
    // Taken after the half second of braking; stopping from speed 8 at 50 per second squared needs
    // only about 0.16 seconds.
    const Vec3 where = bikeTransform().position();
    town.Seconds(1);
    EXPECT_EQ(rider.transform().parent(), &bikeTransform());
    EXPECT_LT(FlatDistance(bikeTransform().position(), where), 0.05f) << "stopped for good";
}

}  // namespace
