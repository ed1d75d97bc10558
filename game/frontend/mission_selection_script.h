#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace game {

class MissionButtonScript;

// The paged grid of numbered missions of the mission mode: missions before the newest unlocked
// one are played, that one is current, later ones are locked. The screen opens on the page of the
// current mission, stores the mission clicked and starts the game.
class MissionSelectionScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> ButtonTemplate;  // one mission button, with MissionButtonScript
    std::vector<eng::Ref<MissionButtonScript>> MissionButtons;  // built while enabled, in order
    eng::Ref<eng::SceneObject> MissionButtonParent;             // the grid
    std::string UnSelectedMissionSprite;
    std::string SelectedMissionSprite;
    std::string LockedMissionSprite;
    std::vector<eng::Ref<eng::Image>> DotsImages;  // the two page dots
    std::string SelectedDotSprite;
    std::string UnSelectedDotSprite;
    int MissionDisplayAmount = 5;  // buttons per page minus one, >= 0
    int SelectedMission = 0;
    int ButtonIndex = 0;     // the mission button clicked last
    int TotalMissions = 8;   // buttons to build, >= 0
    int PlayedMissions = 0;  // the stored unlocked mission, read when the screen opens

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    void UpdateUI();
    void MakeMissionButtons();
    void GoToUnlockedMission();
    void NextButton();
    void PrevioustButton();
    void OnMissionButtonClicked();
    void PlayButton();

    // Index of the first button on the open page.
    int pageStart() const { return pageStart_; }

  private:
    int PageSize() const { return MissionDisplayAmount < 0 ? 1 : MissionDisplayAmount + 1; }
    int ButtonCount() const { return static_cast<int>(MissionButtons.size()); }
    bool Locked(int mission) const { return mission > PlayedMissions; }
    void ShowPage(int start);
    void ShowDots();
    void RemoveButtons();

    int pageStart_ = 0;
};

}  // namespace game
