#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "game/frontend/open_screen_script.h"

namespace game {

// One button per game mode. Mode 0 has missions and opens mission selection; any other mode
// starts the game at once.
class ModeSelectionScript : public eng::Component {
  public:
    // The switch to mission selection; its enabled flag also records whether the chosen mode has
    // a mission list.
    eng::Ref<OpenScreenScript> openScreenScript;
    std::vector<eng::Ref<eng::Image>> ModeButtonImages;  // in mode order, each with a UiPulse
    std::string SelectedSprite;
    std::string UnSelectedSprite;

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    void OnModeButtonClicked(int value);
    void PlayButton();
    void ChangeSelectButtonsImage(int index);
};

}  // namespace game
