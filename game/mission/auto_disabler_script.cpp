/*
 * Starts a timed sequence at each enabling, which waits Time seconds and then deactivates the
 * whole object, not just this component.
 */
#include "game/mission/auto_disabler_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"

namespace game {

void AutoDisablerScript::Fields(eng::FieldList& f) {
    f("Time", Time);
}

void AutoDisablerScript::OnEnable() {
    Run(HideLater());
}

eng::Sequence AutoDisablerScript::HideLater() {
    co_await eng::Wait(Time);
    object().SetActive(false);
}

}  // namespace game
