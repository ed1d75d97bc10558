/*
 * Each enable switches the object's ContinuousRotation on and starts a sequence that, after
 * StopTime, switches it off and restores the rotation saved by Start.
 */
#include "game/player/gun_stopper_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void GunStopperScript::Fields(eng::FieldList& f) {
    f("OriginalRotation", OriginalRotation);
    f("StopTime", StopTime);
}

void GunStopperScript::OnEnable() {
    rotator = object().GetComponent<ContinuousRotation>();
    if (rotator) rotator->SetEnabled(true);
    Run(StopRotation());
}

void GunStopperScript::Start() {
    OriginalRotation = transform().rotation();
}

eng::Sequence GunStopperScript::StopRotation() {
    co_await eng::Wait(StopTime);
    // An object hidden during the wait is left alone; its next showing starts a new turn.
    if (!object().activeInHierarchy()) co_return;
    if (rotator) rotator->SetEnabled(false);
    transform().SetRotation(OriginalRotation);
}

}  // namespace game
