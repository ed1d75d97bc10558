/*
 * Builds the local set of services from the loaded settings and ties a set to a world. Local
 * copies the settings into each service's options, creating remote settings before the analytics
 * that read from them. Install then registers the set, makes an ad screen if a local network is
 * present, and adds one system that polls whatever services exist each frame.
 */
#include "engine/services/services.h"

#include "engine/core/world.h"
#include "engine/services/http_remote_config.h"
#include "engine/services/local_ad_network.h"
#include "engine/services/local_analytics.h"

namespace eng {

Services::~Services() = default;

void Services::Install(World& world) {
    // The world and the system below both hold this bare pointer, so the object must stay alive
    // and in place while the world uses them.
    world.SetService(this);
    std::vector<LocalAdNetwork*> local;
    // The cast gives null for a missing network or one of another kind, so only local networks
    // reach the screen.
    for (AdNetwork* n : {mediation.get(), fallback.get()})
        if (auto* l = dynamic_cast<LocalAdNetwork*>(n)) local.push_back(l);
    if (!local.empty()) screen_ = std::make_unique<AdScreen>(world, local, settings.houseAd);
    world.AddSystem(FramePhase::Input, [this](World& w) {
        const double now = w.clock().realtime();
        // Polled first, so newly delivered values are in place before the ad and analytics polls
        // of the same frame; the screen refreshes last, after both networks have moved on.
        if (remoteConfig) remoteConfig->Poll();
        if (mediation) mediation->Poll(now);
        if (fallback) fallback->Poll(now);
        if (analytics) analytics->Poll(now);
        if (screen_) screen_->Refresh();
    });
}

std::unique_ptr<Services> Services::Local(ServiceSettings settings,
                                          const std::optional<std::filesystem::path>& dataDir,
                                          bool replayable) {
    auto s = std::make_unique<Services>();
    s->settings = std::move(settings);
    // Refers to the stored copy, because the parameter has just been moved from.
    const ServiceSettings& c = s->settings;

    HttpRemoteConfigOptions remote;
    remote.url = c.remoteSettingsUrl;
    remote.timeoutSeconds = c.remoteTimeoutSeconds;
    remote.maxBytes = static_cast<std::size_t>(c.remoteMaxBytes);
    if (dataDir) remote.cacheFile = *dataDir / "remote_settings.json";
    remote.waitForAnswer = replayable;
    s->remoteConfig = std::make_unique<HttpRemoteConfig>(remote);

    if (dataDir) {
        LocalAnalyticsOptions a;
        a.directory = *dataDir / "analytics";
        a.uploadUrl = c.analyticsUploadUrl;
        a.uploadEverySeconds = c.analyticsUploadEverySeconds;
        a.rotateBytes = static_cast<std::uintmax_t>(c.analyticsRotateBytes);
        a.keepFiles = c.analyticsKeepFiles;
        // A borrowed pointer: analytics is declared after remoteConfig and so is destroyed before
        // it.
        a.remoteValues = s->remoteConfig.get();
        s->analytics = std::make_unique<LocalAnalytics>(a);
    } else {
        s->analytics = std::make_unique<RecordingAnalytics>();
    }

    // Units that are not configured stay unknown to the network, so their loads fail and are logged.
    const auto units = [](std::set<std::string> ids) {
        // Several blank ids collapse into one set entry, so a single erase removes them all.
        ids.erase("");
        return ids;
    };
    s->mediation = std::make_unique<LocalAdNetwork>(
        "mediation", c.mediationNetwork,
        units({c.mediationInterstitialId, c.mediationRewardedId, c.mediationBannerId}), true);
    s->fallback = std::make_unique<LocalAdNetwork>(
        "fallback", c.fallbackNetwork,
        units({c.fallbackBannerId, c.fallbackInterstitialId, c.fallbackRewardedId}), false);
    return s;
}

}  // namespace eng
