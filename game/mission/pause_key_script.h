#pragma once

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace game {

// The system's back control in play (Escape on a desktop, the back key on a phone) does what the
// on-screen buttons do: it presses Resume while the pause dialog shows, and otherwise the HUD's
// pause button while that shows. Nothing is pressed while neither can be reached (the intro
// flight, a result dialog, a full-screen advertisement), so the key pauses exactly when a finger
// could. A game sent to the background pauses the same way, so the player comes back to the
// pause dialog instead of a fight that went on without them.
class PauseKeyScript : public eng::Component {
  public:
    eng::Ref<eng::Button> PauseButton;
    eng::Ref<eng::Button> ResumeButton;

    void Awake() override { ReportProblems(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

  private:
    bool Reachable(const eng::Button* button);
    void OnBackground();
};

}  // namespace game
