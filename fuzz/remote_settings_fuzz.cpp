// A remote settings answer: parsed as the fetch parses it, kept as the cache keeps it, and every
// key of the placement table read through the getters the game uses.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "engine/services/remote_config.h"
#include "game/monetization/ads_linker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::LogCapture quiet;
    std::string error;
    auto doc = eng::ParseSettingsDocument(text, 64 * 1024, error);
    if (!doc) return 0;
    const std::string cached = doc->dump();
    if (!eng::ParseSettingsDocument(cached, cached.size(), error)) __builtin_trap();  // the cache reads back

    eng::ScriptedRemoteConfig config;
    config.SetNextAnswer(eng::ConfigOrigin::Remote, std::move(*doc));
    config.FetchConfigs({}, {});
    config.Poll();
    for (const char* key : {"mainMenuAds", "pauseMenuAds", "pauseRestartAds", "pauseHomeAds",
                            "gameOverHomeAds", "gameOverNextAds", "gameOverRestartAds", "gameOverScreenAds",
                            "isPrivacyPolicy", "isDailyReward", "randomAdsTime"})
        (void)config.GetInt(key, 1);
    for (const char* key : {"bannerAds", "squareBannerAds", "nativeAds", "isRandomAds", "isCPEnabled"})
        (void)config.GetBool(key, false);
    (void)game::AdsLinker::ParseDecimalInt(config.GetString("direct_start", "0"));
    return 0;
}
