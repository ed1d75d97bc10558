/*
 * Adds the advertising, remote-settings and reward components to the engine's component registry,
 * each under a text name equal to its class name.
 */
#include "engine/core/component_registry.h"
#include "game/monetization/ads_linker.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/fallback_ads.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/monetization/random_ads.h"
#include "game/monetization/remote_values.h"

namespace game {

// The names are plain strings, so renaming a class leaves its registered name as it was until the
// string is changed too.
void RegisterMonetizationComponents(eng::ComponentRegistry& registry) {
    registry.Add<AdsLinker>("AdsLinker");
    registry.Add<RemoteValues>("RemoteValues");
    registry.Add<AdsManager>("AdsManager");
    registry.Add<FallbackAds>("FallbackAds");
    registry.Add<AdsWrapperScript>("AdsWrapperScript");
    registry.Add<RandomAds>("RandomAds");
    registry.Add<OnRewardedComplete>("OnRewardedComplete");
}

}  // namespace game
