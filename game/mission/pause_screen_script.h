#pragma once

#include "engine/core/component.h"

namespace game {

// The pause dialog: it sits on the dialog, so pausing shows it and resuming hides it.
class PauseScreenScript : public eng::Component {
  public:
    // Not 0: physics, animation and timed sequences go on at a hundredth of their speed.
    static constexpr float kPausedTimeScale = 0.01f;

    void Fields(eng::FieldList& f) override;

    void PauseGame();
    // Also ends a bullet-time slow motion that was running when the game was paused.
    void ResumeButton();
    void RestartButton();
    void HomeButton();
};

}  // namespace game
