#include "game/frontend/mission_button_script.h"

#include "engine/core/field_types.h"
#include "game/frontend/mission_selection_script.h"

namespace game {

void MissionButtonScript::Fields(eng::FieldList& f) {
    f("missionSelection", missionSelection);
    f("ID", ID);
    f("btn", btn);
    f("MissionButton", MissionButton);
    f("LockImage", LockImage);
    f("MissionNoText", MissionNoText);
    f.Message("OnClick", this, &MissionButtonScript::OnClick);
}

void MissionButtonScript::Validate(std::vector<std::string>& problems) const {
    if (!btn) problems.push_back("btn: expected the button, found none");
    if (!MissionButton) problems.push_back("MissionButton: expected the face image, found none");
    if (!MissionNoText) problems.push_back("MissionNoText: expected the number text, found none");
}

void MissionButtonScript::OnClick() {
    if (!missionSelection) return;
    missionSelection->ButtonIndex = ID;
    missionSelection->PlayButton();
}

}  // namespace game
