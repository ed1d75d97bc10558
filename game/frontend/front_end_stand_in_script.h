#pragma once

#include "engine/core/component.h"

namespace game {

// The splash and main-menu scenes' stand-in until the front end's own screens arrive: the splash
// goes straight into the gameplay scene, and the main menu plays its track and offers Play.
class FrontEndStandInScript : public eng::Component {
  public:
    bool PlayAtStart = false;       // load the gameplay scene as soon as this starts (the splash)
    bool MenuMusicAtStart = false;  // play the main-menu track at start (the main menu)

    void Start() override;
    void Fields(eng::FieldList& f) override;

    // A Play button's listener: a button can only call into its own scene file, and the loading
    // overlay lives in the splash's.
    void PlayButton();
};

}  // namespace game
