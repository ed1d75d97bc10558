#pragma once

#include "engine/core/component.h"

namespace game {

class RemoteValues;

// The one entry point the menus, dialogs and the mission controller call for advertisements.
// Newest wins: each registration replaces the one before.
class AdsWrapperScript : public eng::Component {
  public:
    static inline eng::Ref<AdsWrapperScript> Instance;

    eng::Ref<RemoteValues> remoteValues;

    // The registered wrapper, or nullptr with one log line (a scene run without the splash's).
    static AdsWrapperScript* Get();

    void Awake() override { Instance = this; }
    void Fields(eng::FieldList& f) override;

    void MainMenuAds();
    void PauseMenuAds();
    void MissionOverAds();
    // The fallback network's interstitial at every call, outside every placement counter.
    void FallbackOnlyAds();
    void ShowRewardedVideo();
    void SetBannerState(bool show);

  private:
    RemoteValues* Remote(const char* operation) const;
};

}  // namespace game
