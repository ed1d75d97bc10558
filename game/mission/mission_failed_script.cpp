#include "game/mission/mission_failed_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/session/scene_links.h"
#include "game/session/sound_manager_script.h"

namespace game {

void MissionFailedScript::Fields(eng::FieldList& f) {
    ResultDialogScript::Fields(f);
    f.Message("RestartButton", this, &MissionFailedScript::RestartButton);
}

void MissionFailedScript::UpdateUI() {
    // The base call fills in the figures; without it this override would leave the texts undrawn.
    ResultDialogScript::UpdateUI();
    eng::LogInfo("Updating UI");
}

void MissionFailedScript::PlayResultMusic(SoundManagerScript& sound) {
    sound.PlayMissionFailedMusic();
}

void MissionFailedScript::RestartButton() {
    LoadGamePlayScene("MissionFailedScript");
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
}

}  // namespace game
