#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace game {

// The second ad network beside the mediation SDK: the game's banner (loaded hidden, shown and
// hidden by the banner placements), an interstitial that some buttons show at every press and
// that stands in when a mediation interstitial fails to display, and a rewarded advertisement of
// its own. No retries: each format loads once at start, and every interstitial show request
// ends with a fresh load. The first instance registers; a later copy removes its own object.
class FallbackAds : public eng::Component {
  public:
    static inline eng::Ref<FallbackAds> instance;
    static constexpr const char* kNetworkName = "fallback";  // in advertisement events

    // Unit identifiers from the build's settings; never logged or sent.
    std::string FallbackBannerId;
    std::string FallbackInterstitialId;
    std::string FallbackRewardedId;
    // The network's objects: whether each exists. bannerView2 and rewardedInterstitialAd are
    // declared and never created.
    bool bannerView = false, bannerView2 = false, interstitial = false, rewardBasedVideo = false,
         rewardedInterstitialAd = false;
    float deltaTime = 0;                      // declared; not used
    static inline std::string outputMessage;  // nothing sets or reads it
    eng::AdRequest request_reward, request_rewardedInterstitial, request_Inter, request_Banner;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(eng::FieldList& f) override;

    void ShowInterstitial();
    void ShowBanner();
    void HideBanner();
    void ShowBannerTop() { ShowBanner_Top(); }
    void ShowBanner_Top();
    void ShowBanner_Bottom();
    void ShowBanner_Center();
    void ShowBanner_TopLeft();
    void ShowBanner_TopRight();
    void ShowBanner_BottomLeft();
    void ShowBanner_BottomRight();
    void DestroyBanner();
    void RequestBanners();
    void RequestInterstitial();
    void ShowRewardBasedVideo();

    // Handlers the network calls.
    void HandleAdLoaded(const eng::AdEvent& e);
    void HandleAdFailedToLoad(const eng::AdEvent& e);
    void HandleAdOpened(const eng::AdEvent& e);
    void HandleAdClosed(const eng::AdEvent& e);
    void HandleInterstitialLoaded(const eng::AdEvent& e);
    void HandleInterstitialFailedToLoad(const eng::AdEvent& e);
    void HandleInterstitialOpened(const eng::AdEvent& e);
    void HandleInterstitialClosed(const eng::AdEvent& e);
    void HandleRewardBasedVideoLoaded(const eng::AdEvent& e);
    void HandleRewardBasedVideoFailedToLoad(const eng::AdEvent& e);
    void HandleRewardBasedVideoOpened(const eng::AdEvent& e);
    void HandleRewardBasedVideoRewarded(const eng::AdEvent& e);
    void HandleRewardBasedVideoClosed(const eng::AdEvent& e);
    void HandleRewardBasedVideoLeftApplication(const eng::AdEvent& e);
    // Declared for the network's other notices; not subscribed.
    void HandleAdLeftApplication(const eng::AdEvent& e);
    void HandleInterstitialLeftApplication(const eng::AdEvent& e);
    void HandleRewardBasedVideoStarted(const eng::AdEvent& e);

  private:
    eng::AdNetwork* Network() const;
    void RequestRewardBasedVideo();
    eng::AdRequest CreateAdRequest() const;
    void userEarnedRewardCallback(const eng::AdEvent&) {}  // does nothing
    void MoveAndShow(eng::AdPosition position, bool log);
    void OnNotice(const eng::AdEvent& e);

    eng::AdNetwork* subscribed_ = nullptr;
};

}  // namespace game
