#pragma once

#include "engine/core/event.h"
#include "game/combat/bulletinfo.h"

namespace eng {
class Component;
class SceneObject;
}  // namespace eng

namespace game {

// Every hit ends in this one call: the record, with `struck` set to the struck object, travels
// up from it as the "Damage" message, and each component there that answers it (the player, an
// enemy, a civilian) decides what the hit means to it. Anything else takes a hit silently.
void DealDamage(eng::SceneObject& struck, bulletinfo hit);

// What a victim made of a hit it did not ignore.
enum class HitOutcome { Hurt, Killed, KillOnItsWay };

// Announced by a victim for each hit it took, after it has decided what the hit meant.
inline eng::Event<const bulletinfo&, eng::Component&, HitOutcome> VictimHit;

// A player's hit that would kill an enemy or a civilian, announced before the victim dies. A
// listener that carries the kill out some other way (the mission's bullet-time bullet) sets
// `deferred`; the victim then waits for that kill and takes no second one.
struct LethalHit {
    const bulletinfo& hit;
    eng::Component& victim;
    bool deferred = false;
};
inline eng::Event<LethalHit&> LethalHitTaken;

}  // namespace game
