#include "game/mission/mission_compete_script.h"

#include "engine/core/field_types.h"
#include "game/mission/game_play_script.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"
#include "game/session/sound_manager_script.h"

namespace game {

void MissionCompeteScript::Fields(eng::FieldList& f) {
    f("RankInfoFillImage", RankInfoFillImage);
    ResultDialogScript::Fields(f);
    f.Message("NextButton", this, &MissionCompeteScript::NextButton);
    f.Message("RestartButton", this, &MissionCompeteScript::RestartButton);
}

void MissionCompeteScript::PlayResultMusic(SoundManagerScript& sound) {
    sound.PlayMissionCompleteMusic();
}

void MissionCompeteScript::NextButton() {
    const int stored = PlayerPrefManager::I ? PlayerPrefManager::I->SelectedLevel() : 0;
    const int levels = GamePlayScript::I ? GamePlayScript::I->GetTotolLevels() : 0;
    // The stored level counts from 0: with 5 levels, 4 still loads gameplay and 5 goes to the
    // menu. A missing controller counts as 0 levels, so that also leads to the menu.
    if (stored < levels)
        LoadGamePlayScene("MissionCompeteScript");
    else
        LoadMainMenuScene("MissionCompeteScript");
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
}

void MissionCompeteScript::RestartButton() {
    if (PlayerPrefManager* prefs = PlayerPrefManager::I.get()) {
        const int stored = prefs->SelectedLevel();
        // Written before the load is requested, since the new run reads it at start: 3 becomes 2,
        // and 0 stays 0.
        if (stored >= 1) prefs->SetSelectedLevel(stored - 1);
    }
    LoadGamePlayScene("MissionCompeteScript");
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
}

}  // namespace game
