#pragma once

#include <optional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/services/remote_config.h"

namespace game {

class AdsManager;
class RemoteValues;
class RandomAds;

// Fetches the remote placement settings once at start, writes them into RemoteValues and only
// then switches the ad manager on (with the timed advertisements when the settings ask for them).
// Also reads "direct_start" from the analytics SDK's remote values. The first instance registers;
// every copy fetches for its own references. Survives scene changes.
class AdsLinker : public eng::Component {
  public:
    static inline eng::Ref<AdsLinker> instance;

    eng::Ref<AdsManager> AdManager;  // its object starts inactive
    eng::Ref<RemoteValues> RemoteScript;
    eng::Ref<RandomAds> RandomSequence;  // starts disabled

    void Awake() override;
    void OnDestroy() override;
    void Fields(eng::FieldList& f) override;

    void FetchRemoteConfiguration();
    void ApplyRemoteSettings(eng::ConfigOrigin origin);
    void GetServerPlacementInfoResponse();
    void AnalyticsConfigValues();
    void Switch2Cp();

    // "12" or "-3" as a number; anything else (blank, "1.5", "7 days", beyond int) gives nothing.
    static std::optional<int> ParseDecimalInt(std::string_view text);

  private:
    void SwitchOnAdManager();

    eng::RemoteConfig* fetching_ = nullptr;  // subscribed until its answer is in
};

}  // namespace game
