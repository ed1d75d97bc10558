/*
 * Switches the parts of the mission interface on and off and spawns the headshot popup. Other code
 * reaches it through the static I, or by the message names bound in Fields. The player's death
 * leads through OnPlayerDead to a delayed failed dialog, while ShowRewardUI swaps the complete
 * dialog for the reward panel.
 */
#include "game/mission/ui_holder_script.h"

#include <string>
#include <utility>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "game/mission/mission_links.h"
#include "game/monetization/ads_wrapper_script.h"

namespace game {

void UIHolderScript::Awake() {
    I = this;
    ReportProblems();
}

void UIHolderScript::Fields(eng::FieldList& f) {
    f("PlayerCanvas", PlayerCanvas).Required();
    f("PlayerUI", PlayerUI);
    f("MissionCompleteTag", MissionCompleteTag).Required();
    f("MissionCompleteDialogue", MissionCompleteDialogue).Required();
    f("MissionFailedDialogue", MissionFailedDialogue).Required();
    f("MissionFailedTag", MissionFailedTag).Required();
    f("MissionCompleteRewardUI", MissionCompleteRewardUI);
    f("HeadShotParent", HeadShotParent).Required();
    f("HeadShotUI", HeadShotUI).Required();
    f.Message("DisablePlayerUI", this, &UIHolderScript::DisablePlayerUI);
    f.Message("SpawnHeadshot", this, &UIHolderScript::SpawnHeadshot);
    f.Message("OnPlayerDead", this, &UIHolderScript::OnPlayerDead);
    f.Message("ShowRewardUI", this, &UIHolderScript::ShowRewardUI);
}

void UIHolderScript::DisablePlayerUI() {
    for (const auto& part : PlayerUI) SetActiveIfSet(part, false);
}

// Without a template or a parent there is no popup. Position and rotation are written after
// spawning, so the template's own placement doesn't matter.
void UIHolderScript::SpawnHeadshot() {
    if (!HeadShotUI || !HeadShotParent) return;
    eng::SceneObject& popup = eng::Spawn(*HeadShotUI, HeadShotParent->transform());
    popup.transform().SetPosition(eng::Vec3(0.0f));
    popup.transform().SetRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

eng::Sequence UIHolderScript::ShowMissionFailedDailogue() {
    co_await eng::Wait(3.0f);
    SetActiveIfSet(MissionFailedDialogue, true);
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->SetBannerState(false);
}

// False is more than closing the reward panel: it also switches on the canvas and the complete
// dialog, even if they were off before.
void UIHolderScript::ShowRewardUI(bool value) {
    SetActiveIfSet(PlayerCanvas, !value);
    SetActiveIfSet(MissionCompleteDialogue, !value);
    SetActiveIfSet(MissionCompleteRewardUI, value);
}

}  // namespace game
