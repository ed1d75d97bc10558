#pragma once

#include "engine/core/component.h"

namespace game {

// The boot scene's flow: a player who accepted the privacy dialog goes straight to the main menu;
// anyone else sees the dialog first, and accepting it leads to the main menu or, with the remote
// direct-start switch on, straight into the first mission.
class SplashScreenScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> PrivacyDialogue;  // inactive in the scene

    void Start() override;
    void Fields(eng::FieldList& f) override;

    void AcceptButton();

  private:
    static void RefreshDirectStartSwitch();
    bool DirectStartSwitchOn() const;
};

}  // namespace game
