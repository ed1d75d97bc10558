#pragma once

#include "game/mission/result_dialog_script.h"

namespace game {

// The mission-failed dialog. A failed run never moved the stored level, so restart plays it again.
class MissionFailedScript : public ResultDialogScript {
  public:
    void Fields(eng::FieldList& f) override;
    void UpdateUI() override;
    void RestartButton();

  protected:
    void PlayResultMusic(SoundManagerScript& sound) override;
};

}  // namespace game
