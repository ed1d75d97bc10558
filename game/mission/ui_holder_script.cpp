#include "game/mission/ui_holder_script.h"

#include <string>
#include <utility>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/mission/game_play_script.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/player/playercontroller.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"
#include "game/session/scene_links.h"

namespace game {

void UIHolderScript::Awake() {
    I = this;
    ReportProblems();
    Subscribe(true);
}

void UIHolderScript::OnDestroy() {
    Subscribe(false);
}

void UIHolderScript::Subscribe(bool on) {
    playercontroller::Died.Subscribe(on, this, &UIHolderScript::OnPlayerDied);
    raycastfire::Headshot.Subscribe(on, this, &UIHolderScript::OnHeadshot);
    slowmobullet::FlightStarted.Subscribe(on, this, &UIHolderScript::OnBulletTimeStarted);
    slowmobullet::FlightLost.Subscribe(on, this, &UIHolderScript::OnBulletTimeLost);
}

void UIHolderScript::OnPlayerDied() {
    if (I == this) OnPlayerDead();
}

void UIHolderScript::OnHeadshot() {
    if (I == this) SpawnHeadshot();
}

// The flight has its own camera: the HUD hides until it ends. One that lost its target gives
// the HUD back here; one that arrived leaves it to the result.
void UIHolderScript::OnBulletTimeStarted() {
    if (I == this) SetActiveIfSet(PlayerCanvas, false);
}

void UIHolderScript::OnBulletTimeLost(bool) {
    if (I == this) SetActiveIfSet(PlayerCanvas, true);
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
    // A run has one result: a death after the mission was complete opens nothing over it.
    if (GamePlayScript* controller = GamePlayScript::I.get();
        controller != nullptr && controller->result() == RunResult::Complete) {
        eng::LogInfo(
            "UIHolderScript: the failed dialog stays shut; this run already ended in MissionComplete");
        co_return;
    }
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
