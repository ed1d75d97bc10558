#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class MissionSelectionScript;

// One numbered button of the mission grid, built from the template by the mission screen.
class MissionButtonScript : public eng::Component {
  public:
    eng::Ref<MissionSelectionScript> missionSelection;  // set when the button is built
    int ID = 0;                                         // mission index, 0-based
    eng::Ref<eng::Button> btn;
    eng::Ref<eng::Image> MissionButton;  // the face: played, selected or locked
    eng::Ref<eng::SceneObject> LockImage;
    eng::Ref<eng::Text> MissionNoText;  // the mission number, 1-based

    void Fields(eng::FieldList& f) override;

    // The template binds this to its own click, so it sees the click before the screen's handler.
    void OnClick();
};

}  // namespace game
