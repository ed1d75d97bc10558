#pragma once

#include "engine/ui/image.h"
#include "game/mission/result_dialog_script.h"

namespace game {

// The mission-complete dialog.
class MissionCompeteScript : public ResultDialogScript {
  public:
    eng::Ref<eng::Image> RankInfoFillImage;  // drawn by content, not by code

    void Fields(eng::FieldList& f) override;

    // The stored level was advanced by the result unless this was a mode's last level, which is
    // then played again; a mode without levels goes back to the menu.
    void NextButton();
    // Steps the stored level back to the one just played (never below 0) and plays it again.
    void RestartButton();

  protected:
    void PlayResultMusic(SoundManagerScript& sound) override;
};

}  // namespace game
