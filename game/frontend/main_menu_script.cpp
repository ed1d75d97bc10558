#include "game/frontend/main_menu_script.h"

#include <string>

#include "engine/core/log.h"
#include "game/frontend/front_end_links.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/sound_manager_script.h"

namespace game {

void MainMenuScript::Fields(eng::FieldList& f) {
    f.Message("PlayButton", this, &MainMenuScript::PlayButton);
    f.Message("RewardButton", this, &MainMenuScript::RewardButton);
}

void MainMenuScript::Start() {
    if (SoundManagerScript::I) SoundManagerScript::I->PlayMainMenuMusic();
    if (AdsWrapperScript* ads = AdsWrapperScript::Instance.get()) ads->SetBannerState(false);
}

void MainMenuScript::OnEnable() {
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->UpdateUI.Add(this, &MainMenuScript::UpdateUI);
}

void MainMenuScript::OnDisable() {
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &MainMenuScript::UpdateUI);
}

void MainMenuScript::PlayButton() {
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
}

void MainMenuScript::RewardButton() {
    // The completed video adds random cash and redraws the header, through OnRewardedComplete.
    OnRewardedComplete::rewardType = RewardType::RandomCash;
    // The reward type is shared state rather than an argument, so it has to be set before the
    // video is requested. It stays set even when there is no wrapper to show one.
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->ShowRewardedVideo();
}

}  // namespace game
