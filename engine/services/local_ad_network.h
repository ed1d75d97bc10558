#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/rng.h"
#include "engine/services/ad_network.h"
#include "engine/services/service_settings.h"

namespace eng {

// The game's own ad network, used for both networks: loads answer after a set delay with a set
// fill rate, shows a house advertisement that the ad screen draws, and reports every notice
// through Poll. Timings are in real seconds, so a paused game does not stop an advertisement.
// Seeded: the same settings and calls give the same answers.
class LocalAdNetwork : public AdNetwork {
  public:
    // `name` is only for log lines ("mediation", "fallback"); a network with requiresKey refuses
    // to initialise with a key of the wrong form. Units not in knownUnits fail to load.
    LocalAdNetwork(std::string name, AdNetworkSettings settings, std::set<std::string> knownUnits,
                   bool requiresKey);

    void SetSdkKey(const std::string& key) override { key_ = key; }
    void Initialize() override;
    void Load(AdFormat format, const std::string& unitId, const AdRequest& request = {}) override;
    bool IsReady(AdFormat format, const std::string& unitId) const override;
    void Show(AdFormat format, const std::string& unitId) override;
    void Release(AdFormat format, const std::string& unitId) override;
    void CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) override;
    void ShowBanner(AdFormat format, const std::string& unitId) override;
    void HideBanner(AdFormat format, const std::string& unitId) override;
    void MoveBanner(AdFormat format, const std::string& unitId, AdPosition position) override;
    void DestroyBanner(AdFormat format, const std::string& unitId) override;
    bool ShowingFullScreen() const override { return showing_.has_value(); }
    void Poll(double realNow) override;

    // ---- what the ad screen draws and what the player does to it ----
    struct FullScreen {
        AdFormat format;
        std::string unitId;
        double shownAt = 0;
        bool rewardGranted = false;
    };
    const std::optional<FullScreen>& showing() const { return showing_; }
    bool CanClose() const;
    // Seconds left before a rewarded advertisement grants; 0 once granted or for other formats.
    double RewardSecondsLeft() const;
    void CloseFullScreen();  // ignored until CanClose()
    void ClickFullScreen();
    struct VisibleBanner {
        AdFormat format;
        AdPosition position;
        std::string unitId;
    };
    std::vector<VisibleBanner> VisibleBanners() const;
    void ClickBanner(AdFormat format, const std::string& unitId);

    AdNetworkSettings& settings() { return settings_; }
    const std::string& name() const { return name_; }

  private:
    enum class State { None, Loading, Ready };
    struct Slot {
        State state = State::None;
        double due = 0;  // Loading: the real time it answers at
        // Banners.
        bool created = false, visible = false;
        AdPosition position = AdPosition::TopCenter;
    };
    using Key = std::pair<AdFormat, std::string>;
    void Queue(AdNotice notice, AdFormat format, const std::string& unitId, std::string error = {});
    void StartLoad(Slot& slot);
    void Answer(const Key& key, Slot& slot);

    std::string name_;
    AdNetworkSettings settings_;
    std::set<std::string> knownUnits_;
    bool requiresKey_;
    std::string key_;
    Rng rng_;
    double now_ = 0;
    std::optional<double> initDue_;
    bool keyRefused_ = false;
    bool initialised_ = false;
    std::map<Key, Slot> slots_;
    std::optional<FullScreen> showing_;
    std::vector<AdEvent> queue_;
};

}  // namespace eng
