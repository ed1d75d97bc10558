/*
 * Routes advertisement requests from the rest of the game to the component that serves them. The
 * placement calls, the rewarded video and the banner switch go through Remote, which yields the
 * linked RemoteValues or logs an error and returns null, and the request is then dropped.
 * FallbackOnlyAds bypasses that link and goes to the registered FallbackAds.
 */
#include "game/monetization/ads_wrapper_script.h"

#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "game/monetization/fallback_ads.h"
#include "game/monetization/remote_values.h"

namespace game {

void AdsWrapperScript::Fields(eng::FieldList& f) {
    f("remoteValues", remoteValues).Required();
    f.Message("MainMenuAds", this, &AdsWrapperScript::MainMenuAds);
    f.Message("PauseMenuAds", this, &AdsWrapperScript::PauseMenuAds);
    f.Message("MissionOverAds", this, &AdsWrapperScript::MissionOverAds);
    f.Message("FallbackOnlyAds", this, &AdsWrapperScript::FallbackOnlyAds);
    f.Message("ShowRewardedVideo", this, &AdsWrapperScript::ShowRewardedVideo);
    f.Message("SetBannerState", this, &AdsWrapperScript::SetBannerState);
}

// Callers must test the result: the null case is logged here but still returned.
AdsWrapperScript* AdsWrapperScript::Get() {
    if (!Instance)
        eng::LogWarning(
            "AdsWrapperScript: none is registered (the Splash scene creates it); no advertisement");
    return Instance.get();
}

// The operation name only serves the log line, telling which request was dropped.
RemoteValues* AdsWrapperScript::Remote(const char* operation) const {
    RemoteValues* remote = remoteValues.get();
    if (remote == nullptr)
        eng::LogError(std::string("AdsWrapperScript: remoteValues is not set; ") + operation +
                      " shows nothing");
    return remote;
}

void AdsWrapperScript::MainMenuAds() {
    if (RemoteValues* r = Remote("MainMenuAds")) r->mainMenuAds();
}

void AdsWrapperScript::PauseMenuAds() {
    if (RemoteValues* r = Remote("PauseMenuAds")) r->pauseMenuAds();
}

// Maps to gameOverHomeAds, so the two sides use different names for this placement.
void AdsWrapperScript::MissionOverAds() {
    if (RemoteValues* r = Remote("MissionOverAds")) r->gameOverHomeAds();
}

void AdsWrapperScript::FallbackOnlyAds() {
    if (!FallbackAds::instance) {
        eng::LogError("AdsWrapperScript: no fallback network; FallbackOnlyAds shows nothing");
        return;
    }
    FallbackAds::instance->ShowInterstitial();
}

void AdsWrapperScript::ShowRewardedVideo() {
    if (RemoteValues* r = Remote("ShowRewardedVideo")) r->ShowRewardedVideo();
}

void AdsWrapperScript::SetBannerState(bool show) {
    // Looked up once, so a missing link gives one log line for either direction.
    RemoteValues* r = Remote("SetBannerState");
    if (r == nullptr) return;
    if (show)
        r->ShowBanner();
    else
        r->HideBanner();
}

}  // namespace game
