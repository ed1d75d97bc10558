#include "game/frontend/splash_screen_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/frontend/front_end_links.h"
#include "game/monetization/ads_linker.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/remote_values.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

void SplashScreenScript::Fields(eng::FieldList& f) {
    f("PrivacyDialogue", PrivacyDialogue).Required();
    f.Message("AcceptButton", this, &SplashScreenScript::AcceptButton);
}

void SplashScreenScript::Start() {
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs != nullptr && prefs->VeryFirstTimeEntery() != 0)
        LoadMainMenuScene(TypeName());
    else
        SetActiveIfSet(PrivacyDialogue, true);
    // Requested while the dialog is still open, so the switch can be up to date by the time the
    // player accepts.
    RefreshDirectStartSwitch();
}

void SplashScreenScript::RefreshDirectStartSwitch() {
    if (AdsLinker* linker = AdsLinker::instance.get()) linker->AnalyticsConfigValues();
}

bool SplashScreenScript::DirectStartSwitchOn() const {
    const RemoteValues* remote = RemoteValues::Instance.get();
    // Missing remote values count as off, as does any number other than 1.
    return remote != nullptr && remote->DirectGameplay == 1;
}

void SplashScreenScript::AcceptButton() {
    PlayerPrefManager* progress = Progress(TypeName());
    // Without the progress manager the acceptance cannot be stored, so no scene is loaded.
    if (progress == nullptr) return;
    PlayerPrefManager& prefs = *progress;
    RefreshDirectStartSwitch();
    if (Read(prefs.store(), keys::FirstAccept) == 0 && DirectStartSwitchOn()) {
        // The level is chosen before the gameplay scene is requested.
        prefs.SetSelectedLevel(0);
        if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->FallbackOnlyAds();
        LoadGamePlayScene(TypeName());
    } else {
        LoadMainMenuScene(TypeName());
    }
    prefs.SetVeryFirstTimeEntery(1);
}

}  // namespace game
