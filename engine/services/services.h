#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "engine/services/ad_network.h"
#include "engine/services/ad_screen.h"
#include "engine/services/analytics.h"
#include "engine/services/remote_config.h"
#include "engine/services/service_settings.h"

namespace eng {

class World;

// The outside SDKs the game talks to, registered on the world as one service. The game reaches
// them with world.GetService<Services>(); each is an interface, so tests put scripted ones in.
class Services {
  public:
    ServiceSettings settings;
    std::unique_ptr<RemoteConfig> remoteConfig;
    std::unique_ptr<Analytics> analytics;
    std::unique_ptr<AdNetwork> mediation;
    std::unique_ptr<AdNetwork> fallback;

    ~Services();

    // Registers this on the world and polls every service at the start of each frame, so their
    // notices reach the game on the main thread in a frame after the call that caused them.
    // Local ad networks get the ad screen that draws them.
    void Install(World& world);

    // The local build: remote settings over HTTP with a cache in the data directory, the two
    // local ad networks, analytics in the data directory (in memory without one).
    // `replayable` makes a fetch answer in the frame after it was asked for, as headless runs need.
    static std::unique_ptr<Services> Local(ServiceSettings settings,
                                           const std::optional<std::filesystem::path>& dataDir,
                                           bool replayable);

    AdScreen* screen() const { return screen_.get(); }

  private:
    std::unique_ptr<AdScreen> screen_;
};

}  // namespace eng
