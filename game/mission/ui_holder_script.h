#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game {

// The gameplay scene's user interface as the mission flow reaches it; it follows the player's
// death, headshots and the bullet-time bullet through their events. The newest holder wins.
class UIHolderScript : public eng::Component {
  public:
    static inline eng::Ref<UIHolderScript> I;

    eng::Ref<eng::SceneObject> PlayerCanvas;             // the in-game canvas
    std::vector<eng::Ref<eng::SceneObject>> PlayerUI;    // HUD parts hidden when a run ends
    eng::Ref<eng::SceneObject> MissionCompleteTag;       // banner
    eng::Ref<eng::SceneObject> MissionCompleteDialogue;  // carries MissionCompeteScript
    eng::Ref<eng::SceneObject> MissionFailedDialogue;    // carries MissionFailedScript
    eng::Ref<eng::SceneObject> MissionFailedTag;         // banner
    eng::Ref<eng::SceneObject> MissionCompleteRewardUI;  // replaces the complete dialog while shown
    eng::Ref<eng::SceneObject> HeadShotParent;
    eng::Ref<eng::SceneObject> HeadShotUI;  // template of the popup; it removes itself

    void Awake() override;
    void OnDestroy() override;
    void Fields(eng::FieldList& f) override;

    void DisablePlayerUI();
    void SpawnHeadshot();
    // 3 s after the player's death the failed dialog opens.
    eng::Sequence ShowMissionFailedDailogue();
    void OnPlayerDead() { Run(ShowMissionFailedDailogue()); }
    void ShowRewardUI(bool value);

  private:
    void Subscribe(bool on);
    // Only the holder in the slot answers the events.
    void OnPlayerDied();
    void OnHeadshot();
    void OnBulletTimeStarted();
    void OnBulletTimeLost(bool carriedKill);
};

}  // namespace game
