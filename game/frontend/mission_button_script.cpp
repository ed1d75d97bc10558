/*
 * Hands a click on one mission button to the mission screen; a button with no screen ignores it.
 */
#include "game/frontend/mission_button_script.h"

#include "engine/core/field_types.h"
#include "game/frontend/mission_selection_script.h"

namespace game {

void MissionButtonScript::Fields(eng::FieldList& f) {
    f("missionSelection", missionSelection);
    f("ID", ID);
    f("btn", btn).Required();
    f("MissionButton", MissionButton).Required();
    f("LockImage", LockImage);
    f("MissionNoText", MissionNoText).Required();
    f.Message("OnClick", this, &MissionButtonScript::OnClick);
}

void MissionButtonScript::OnClick() {
    if (!missionSelection) return;
    // Set before the call because PlayButton takes no argument and reads ButtonIndex to learn
    // which mission was pressed.
    missionSelection->ButtonIndex = ID;
    missionSelection->PlayButton();
}

}  // namespace game
