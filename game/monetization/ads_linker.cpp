#include "game/monetization/ads_linker.h"

#include <charconv>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/keep_across_scenes.h"
#include "game/monetization/random_ads.h"
#include "game/monetization/remote_values.h"
#include "game/session/loading_script.h"

namespace game {

void AdsLinker::Fields(eng::FieldList& f) {
    f("AdManager", AdManager).Required();
    f("RemoteScript", RemoteScript).Required();
    f("RandomSequence", RandomSequence).Required();
    f.Message("Switch2Cp", this, &AdsLinker::Switch2Cp);
    f.Message("AnalyticsConfigValues", this, &AdsLinker::AnalyticsConfigValues);
}

void AdsLinker::Awake() {
    if (!instance) instance = this;
    FetchRemoteConfiguration();
    KeepRootAcrossScenes(object());
}

// The configuration service isn't owned here and may live on, so a pending answer must not reach a
// destroyed component.
void AdsLinker::OnDestroy() {
    if (fetching_ != nullptr) fetching_->FetchCompleted.Remove(this, &AdsLinker::ApplyRemoteSettings);
    fetching_ = nullptr;
}

// An inactive object fetches nothing, and then no settings are applied and the manager isn't
// switched on from here.
void AdsLinker::FetchRemoteConfiguration() {
    if (!object().activeInHierarchy()) return;
    eng::Services* services = world().GetService<eng::Services>();
    if (services == nullptr || !services->remoteConfig) {
        eng::LogError("AdsLinker: this build has no remote settings service; placements stay off");
        return;
    }
    fetching_ = services->remoteConfig.get();
    // Subscribed before the fetch starts, so that an answer given during the call is heard as
    // well.
    fetching_->FetchCompleted.Add(this, &AdsLinker::ApplyRemoteSettings);
    fetching_->FetchConfigs(nlohmann::json::object(), nlohmann::json::object());
    eng::LogInfo("Fetched Settings");
}

// The origin decides what happens: server values are read key by key, defaults are written as
// constants, and a cached answer changes nothing and leaves the manager off.
void AdsLinker::ApplyRemoteSettings(eng::ConfigOrigin origin) {
    // One answer per fetch: a later copy's fetch answers that copy alone.
    if (fetching_ != nullptr) fetching_->FetchCompleted.Remove(this, &AdsLinker::ApplyRemoteSettings);
    switch (origin) {
        case eng::ConfigOrigin::Remote:
            GetServerPlacementInfoResponse();
            return;
        case eng::ConfigOrigin::Defaults: {
            if (!RemoteScript)
                return eng::LogError("AdsLinker: RemoteScript is not set; the settings go nowhere");
            RemoteValues& r = *RemoteScript;
            // These constants equal the fallback arguments in GetServerPlacementInfoResponse, for
            // example 40 for RandomTime, so change both together. PPolicy, DailyReward and
            // isCPEnabled keep their values on this path.
            r.param1 = r.param2 = r.param3 = r.param4 = r.param5 = r.param6 = r.param7 = r.param8 = 1;
            r.Banner = true;
            r.SquareBanner = false;
            r.Native = true;
            r.RandomAds = false;
            r.DirectGameplay = 0;
            r.RandomTime = 40;
            if (AdManager) AdManager->object().SetActive(true);
            return;
        }
        case eng::ConfigOrigin::Cached:
            // Settings of an earlier run are not applied: the run goes on without mediation ads.
            return;
    }
}

// Copies every setting first and switches things on last. DirectGameplay isn't among the keys; it
// comes from AnalyticsConfigValues.
void AdsLinker::GetServerPlacementInfoResponse() {
    eng::Services* services = world().GetService<eng::Services>();
    if (services == nullptr || !services->remoteConfig) return;
    if (!RemoteScript) return eng::LogError("AdsLinker: RemoteScript is not set; the settings go nowhere");
    const eng::RemoteConfig& c = *services->remoteConfig;
    RemoteValues& r = *RemoteScript;
    // The keys fill param1..param8 in this order; operators' settings rely on the pairing.
    r.param1 = c.GetInt("mainMenuAds", 1);
    r.param2 = c.GetInt("pauseMenuAds", 1);
    r.param3 = c.GetInt("pauseRestartAds", 1);
    r.param4 = c.GetInt("pauseHomeAds", 1);
    r.param5 = c.GetInt("gameOverHomeAds", 1);
    r.param6 = c.GetInt("gameOverNextAds", 1);
    r.param7 = c.GetInt("gameOverRestartAds", 1);
    r.param8 = c.GetInt("gameOverScreenAds", 1);
    r.Banner = c.GetBool("bannerAds", true);
    r.SquareBanner = c.GetBool("squareBannerAds", false);
    r.Native = c.GetBool("nativeAds", true);
    r.RandomAds = c.GetBool("isRandomAds", false);
    r.PPolicy = c.GetInt("isPrivacyPolicy", 1);
    r.DailyReward = c.GetInt("isDailyReward", 1);
    r.isCPEnabled = c.GetBool("isCPEnabled", false);
    r.RandomTime = c.GetInt("randomAdsTime", 40);
    // Tested only when timed advertisements are on; otherwise a negative time is stored unchanged,
    // with RandomAds false beside it.
    if (r.RandomAds && r.RandomTime < 0) {
        // A negative cycle would restart itself without end; the placements take over instead.
        eng::LogWarning("AdsLinker: \"randomAdsTime\" is negative; timed advertisements are off");
        r.RandomAds = false;
    }

    if (r.RandomAds) {
        if (RandomSequence) RandomSequence->SetEnabled(true);
        SwitchOnAdManager();
        eng::LogInfo("In Random Ads");
    } else {
        SwitchOnAdManager();
    }
}

// The component is enabled before its object is activated, so it is already on when the object
// wakes.
void AdsLinker::SwitchOnAdManager() {
    if (!AdManager) return eng::LogError("AdsLinker: AdManager is not set; no mediation advertisements");
    AdManager->SetEnabled(true);
    AdManager->object().SetActive(true);
}

// std::from_chars accepts a minus but no plus, so one leading plus is removed first: "+12" gives
// 12, and "+" alone ends up empty and gives nothing. For "7 days" parsing stops after the 7, short
// of the end of the text, and is rejected. A number too large for int sets the error code.
std::optional<int> AdsLinker::ParseDecimalInt(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void AdsLinker::AnalyticsConfigValues() {
    eng::Services* services = world().GetService<eng::Services>();
    if (services == nullptr || !services->analytics) return;
    eng::Analytics& sdk = *services->analytics;
    // Listeners are told before the readiness test, so they hear of the update even when the
    // method then returns early.
    sdk.RemoteValuesUpdated.Invoke();
    if (!sdk.RemoteValuesReady()) return;
    if (!RemoteScript)
        return eng::LogError("AdsLinker: RemoteScript is not set; \"direct_start\" goes nowhere");
    // A missing value arrives as "0" and sets DirectGameplay to 0, whereas an unreadable one such
    // as "1.5" leaves the earlier number in place.
    const std::string text = sdk.GetRemoteValue("direct_start", "0");
    if (const auto value = ParseDecimalInt(text))
        RemoteScript->DirectGameplay = *value;
    else
        eng::LogWarning("AdsLinker: \"direct_start\" is not a decimal integer; DirectGameplay stays " +
                        std::to_string(RemoteScript->DirectGameplay));
}

void AdsLinker::Switch2Cp() {
    // Build index 1 is the main menu (the splash is 0, gameplay 2).
    if (!LoadingScript::I) return eng::LogError("AdsLinker: no LoadingScript; can't load the main menu");
    LoadingScript::I->LoadMainMenuScene();
}

}  // namespace game
