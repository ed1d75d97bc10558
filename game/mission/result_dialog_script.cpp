#include "game/mission/result_dialog_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/mission/game_play_script.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/session/scene_links.h"
#include "game/session/sound_manager_script.h"

namespace game {

namespace {
// An unset text is skipped, so a dialog may leave out a figure.
void Show(const eng::Ref<eng::Text>& text, int value) {
    if (text) text->text = std::to_string(value);
}
}  // namespace

void ResultDialogScript::Fields(eng::FieldList& f) {
    f("KillText", KillText);
    f("HeadShotText", HeadShotText);
    f("TotalRewardText", TotalRewardText);
    f.Message("HomeButton", this, &ResultDialogScript::HomeButton);
    f.Message("RewardButton", this, &ResultDialogScript::RewardButton);
}

void ResultDialogScript::OnEnable() {
    // Reads the figures as they are now, so the controller must have set them before the dialog
    // opens; a later change needs another UpdateUI call.
    UpdateUI();
    if (SoundManagerScript::I) PlayResultMusic(*SoundManagerScript::I);
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->MissionOverAds();
}

void ResultDialogScript::UpdateUI() {
    const GamePlayScript* run = GamePlayScript::I.get();
    if (run == nullptr) return;
    Show(KillText, run->KillReward);
    Show(HeadShotText, run->Bonus);
    Show(TotalRewardText, run->TotalReward);
}

void ResultDialogScript::HomeButton() {
    LoadMainMenuScene(TypeName());
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
}

void ResultDialogScript::RewardButton() {
    // The completed video calls GamePlayScript::DoubleReward() through OnRewardedComplete.
    OnRewardedComplete::rewardType = RewardType::DoubleCash;
    // Requested after the reward type is set, so the completed video finds the right one.
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->ShowRewardedVideo();
}

}  // namespace game
