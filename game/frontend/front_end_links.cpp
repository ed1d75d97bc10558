#include "game/frontend/front_end_links.h"

#include <string>

#include "engine/core/log.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

PlayerPrefManager* Progress(std::string_view caller) {
    if (PlayerPrefManager* prefs = PlayerPrefManager::I.get()) return prefs;
    eng::LogError(std::string(caller) +
                  ": no PlayerPrefManager (the Splash scene creates it); progress not shown");
    return nullptr;
}

void StartGamePlay(std::string_view caller) {
    // Without an ads wrapper only the advertisement is skipped; the scene load is still requested.
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->MainMenuAds();
    LoadGamePlayScene(caller);
}

}  // namespace game
