#include "game/monetization/ad_pacing.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/progress/player_pref_manager.h"

namespace game {

bool AdPacing::Covered(const eng::World& world) {
    const eng::Services* services = world.GetService<eng::Services>();
    if (services == nullptr) return false;
    for (const auto* network : {services->mediation.get(), services->fallback.get()})
        if (network != nullptr && network->ShowingFullScreen()) return true;
    return false;
}

void AdPacing::Watch(const eng::World& world) {
    if (Covered(world)) lastCovered_ = world.clock().realtime();
}

bool AdPacing::InterstitialAllowed(const eng::World& world, std::string_view who) {
    const auto refuse = [who](const std::string& why) {
        eng::LogDebug(std::string(who) + ": no interstitial now, " + why);
        return false;
    };
    if (Covered(world)) return refuse("another advertisement is on screen");
    const PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (prefs != nullptr && prefs->FirstMissionOver() == 0)
        return refuse("the player has not finished a mission yet");
    const double now = world.clock().realtime();
    if (lastCovered_ && now - *lastCovered_ < minimumGapSeconds)
        return refuse("the last advertisement went away " +
                      std::to_string(static_cast<int>(now - *lastCovered_)) + " s ago (the gap is " +
                      std::to_string(minimumGapSeconds) + " s)");
    lastCovered_ = now;  // shown now: the gap runs from here, and from its end once it closes
    return true;
}

bool AdPacing::RewardedAllowed(const eng::World& world, std::string_view who) {
    if (!Covered(world)) return true;
    eng::LogDebug(std::string(who) + ": no rewarded video now, another advertisement is on screen");
    return false;
}

}  // namespace game
