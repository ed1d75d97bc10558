#include "game/frontend/splash_screen_script.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/frontend/front_end_links.h"
#include "game/mission/mission_links.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void SplashScreenScript::Fields(eng::FieldList& f) {
    f("PrivacyDialogue", PrivacyDialogue);
    f.Message("AcceptButton", this, &SplashScreenScript::AcceptButton);
}

void SplashScreenScript::Validate(std::vector<std::string>& problems) const {
    if (!PrivacyDialogue) problems.push_back("PrivacyDialogue: expected the privacy dialog, found none");
}

void SplashScreenScript::Start() {
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs != nullptr && prefs->VeryFirstTimeEntery() != 0)
        LoadMainMenuScene(TypeName());
    else
        SetActiveIfSet(PrivacyDialogue, true);
    // AdsLinker::AnalyticsConfigValues() refreshes the direct-start switch here once remote settings exist.
}

bool SplashScreenScript::DirectStartSwitchOn() const {
    // True when RemoteValues::Instance exists and its DirectGameplay is exactly 1, once remote
    // settings exist; until then the switch reads as not yet fetched.
    return false;
}

void SplashScreenScript::AcceptButton() {
    PlayerPrefManager* progress = Progress(TypeName());
    if (progress == nullptr) return;
    PlayerPrefManager& prefs = *progress;
    // AdsLinker::AnalyticsConfigValues() refreshes the direct-start switch here once remote settings exist.
    if (Read(prefs.store(), keys::FirstAccept) == 0 && DirectStartSwitchOn()) {
        prefs.SetSelectedLevel(0);
        // AdsWrapperScript::Instance->FallbackOnlyAds() runs the fallback interstitial here once it exists.
        LoadGamePlayScene(TypeName());
    } else {
        LoadMainMenuScene(TypeName());
    }
    prefs.SetVeryFirstTimeEntery(1);
}

}  // namespace game
