/*
 * Seats an enemy on the bike, sends the bike to its destination and ends the ride when that enemy
 * dies. Start launches Mount, which waits, then calls SetRidder and SetDestination; after that
 * Update watches the enemy that SetRidder stored.
 */
#include "game/opponents/bike_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void BikeScript::Fields(eng::FieldList& f) {
    f("agent", agent);
    f("enemy", enemy);
    f("Destination", Destination);
    f("Ridder", Ridder);
    f("RidderPoint", RidderPoint).Required();
}

void BikeScript::Awake() {
    agent = object().GetComponent<eng::NavAgent>();
}

void BikeScript::Start() {
    Run(Mount());
}

eng::Sequence BikeScript::Mount() {
    co_await eng::Wait(kMountDelay);
    SetRidder();
    // Runs whether or not a rider was found, so a bike without one still drives off.
    SetDestination();
}

// A riding agent's component is switched off (StartRidding), so the search takes switched-off
// components of live objects too.
void BikeScript::SetRidder() {
    Enemy* rider = nullptr;
    for (Enemy* e : world().FindObjectsOfType<Enemy>(true)) {
        if (e->object().activeInHierarchy()) {
            rider = e;
            break;
        }
    }
    if (rider == nullptr) {
        eng::LogWarning("BikeScript: " + object().Path() + " found no enemy agent to ride it");
        return;
    }
    Ridder = &rider->object();
    eng::Transform& seat = rider->transform();
    // Parenting comes first because localPosition is relative to the parent; RidderPoint is a
    // child of the bike, so its local position then fits the rider too.
    seat.SetParent(&transform());
    if (RidderPoint) {
        seat.localPosition = RidderPoint->localPosition;
        seat.SetRotation(RidderPoint->rotation());
    }
    enemy = rider;
}

void BikeScript::SetDestination() {
    // The position is read once, so moving Destination later doesn't redirect the bike.
    if (agent && Destination) agent->SetDestination(Destination->position());
}

void BikeScript::Update() {
    if (!enemy || !enemy->IsDead || StopFlag_) return;
    // The rider stays dead, so without this flag the release and the stop would repeat every
    // frame.
    StopFlag_ = true;
    if (Ridder) Ridder->transform().SetParent(nullptr);
    if (agent) agent->Stop();
}

}  // namespace game
