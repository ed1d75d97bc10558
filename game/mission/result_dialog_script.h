#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class SoundManagerScript;

// What the mission-complete and mission-failed dialogs share: the run's figures, drawn each time
// the dialog opens, and the buttons that leave the run. The result music and the game-over
// placement come with the result, not each time the dialog is shown again (after the "double
// your reward" prompt gave its place back).
class ResultDialogScript : public eng::Component {
  public:
    eng::Ref<eng::Text> KillText;
    eng::Ref<eng::Text> HeadShotText;  // the bonus figure
    eng::Ref<eng::Text> TotalRewardText;
    eng::Ref<eng::SceneObject> DoubleRewardButton;  // offers the video; hidden once it has paid

    void OnEnable() override;
    void Fields(eng::FieldList& f) override;

    // The controller's KillReward, Bonus and TotalReward in decimal.
    virtual void UpdateUI();
    void HomeButton();
    void RewardButton();

  protected:
    virtual void PlayResultMusic(SoundManagerScript& sound) = 0;

  private:
    bool opened_ = false;  // the result's music and placement belong to its first opening
};

}  // namespace game
