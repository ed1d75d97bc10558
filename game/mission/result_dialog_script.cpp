#include "game/mission/result_dialog_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/frontend/sound_manager_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/mission_links.h"

namespace game {

namespace {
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
    UpdateUI();
    if (SoundManagerScript::I) PlayResultMusic(*SoundManagerScript::I);
    // AdsWrapperScript::Instance->MissionOverAds() runs the game-over placement here once it exists.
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
    // The ad wrapper's fallback-network interstitial placement is called here once it exists.
}

void ResultDialogScript::RewardButton() {
    // OnRewardedComplete::rewardType = DoubleCash, then AdsWrapperScript::Instance->ShowRewardedVideo();
    // the completed video calls GamePlayScript::DoubleReward(). Both arrive with the ad wrapper.
    eng::LogInfo(std::string(TypeName()) + ": no rewarded videos in this build; the reward stays as it is");
}

}  // namespace game
