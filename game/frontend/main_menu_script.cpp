#include "game/frontend/main_menu_script.h"

#include <string>

#include "engine/core/log.h"
#include "game/frontend/front_end_links.h"
#include "game/frontend/sound_manager_script.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void MainMenuScript::Fields(eng::FieldList& f) {
    f.Message("PlayButton", this, &MainMenuScript::PlayButton);
    f.Message("RewardButton", this, &MainMenuScript::RewardButton);
}

void MainMenuScript::Start() {
    if (SoundManagerScript::I) SoundManagerScript::I->PlayMainMenuMusic();
    // AdsWrapperScript::Instance->SetBannerState(false) runs here once the ad wrapper exists.
}

void MainMenuScript::OnEnable() {
    if (PlayerPrefManager* prefs = Progress(TypeName())) prefs->UpdateUI.Add(this, &MainMenuScript::UpdateUI);
}

void MainMenuScript::OnDisable() {
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &MainMenuScript::UpdateUI);
}

void MainMenuScript::PlayButton() {
    // AdsWrapperScript::Instance->FallbackOnlyAds() runs the fallback interstitial here once it exists.
}

void MainMenuScript::RewardButton() {
    // OnRewardedComplete::rewardType = RandomCash, then AdsWrapperScript::Instance->ShowRewardedVideo();
    // the completed video adds random cash and redraws the header. Both arrive with the ad wrapper.
    eng::LogInfo(std::string(TypeName()) + ": no rewarded videos in this build; no free cash");
}

}  // namespace game
