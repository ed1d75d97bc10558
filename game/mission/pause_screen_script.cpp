#include "game/mission/pause_screen_script.h"

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/session/scene_links.h"

namespace game {

void PauseScreenScript::Fields(eng::FieldList& f) {
    f.Message("PauseGame", this, &PauseScreenScript::PauseGame);
    f.Message("ResumeButton", this, &PauseScreenScript::ResumeButton);
    f.Message("RestartButton", this, &PauseScreenScript::RestartButton);
    f.Message("HomeButton", this, &PauseScreenScript::HomeButton);
}

void PauseScreenScript::PauseGame() {
    object().SetActive(true);  // content bindings reach the dialog while it is hidden
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->PauseMenuAds();
    world().clock().SetTimeScale(kPausedTimeScale);
}

void PauseScreenScript::ResumeButton() {
    world().clock().SetTimeScale(1.0f);
    object().SetActive(false);
}

void PauseScreenScript::RestartButton() {
    // Reset before the load is requested, so that loading doesn't begin at a hundredth of normal
    // speed.
    world().clock().SetTimeScale(1.0f);
    LoadGamePlayScene("PauseScreenScript");
}

void PauseScreenScript::HomeButton() {
    world().clock().SetTimeScale(1.0f);
    LoadMainMenuScene("PauseScreenScript");
}

}  // namespace game
