#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/services/ad_network.h"

namespace game {

// The game's one gateway to the ad-mediation SDK: initialises it with the game's key, keeps one
// interstitial and one rewarded advertisement loaded, retries failed loads with a back-off of
// 2, 4, 8 ... 64 s on the game clock, shows advertisements when the placements ask, hands a
// completed rewarded video's reward to OnRewardedComplete and falls back to the second network
// when an interstitial fails to display. Its object starts inactive and is switched on once the
// remote settings are in. The first instance registers; the object survives scene changes.
class AdsManager : public eng::Component {
  public:
    static inline eng::Ref<AdsManager> Instance;

    // The key and units come from the build's settings and are never logged or sent.
    std::string SdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string RewardedInterstitialAdUnitId = "ENTER_REWARD_INTER_AD_UNIT_ID_HERE";
    std::string BannerAdUnitId;
    std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    bool isBannerShowing = false;  // guard of ShowBanner; nothing sets it
    bool isMRecShowing = false;    // guard of ShowSquareBanner; nothing sets it
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;

    static constexpr int kMaxBackOffExponent = 6;  // 2^6 = 64 s, the longest wait

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(eng::FieldList& f) override;

    void InitializeInterstitialAds();
    void LoadInterstitial();
    void ShowInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ShowRewardedAd();
    void InitializeRewardedInterstitialAds();
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void InitializeBannerAds();
    void ShowBanner();
    void HideBanner();
    void InitializeMRecAds();
    void ShowSquareBanner();
    void HideSquareBanner();

    // The back-off before the retry after `attempt` consecutive failures, in seconds.
    static float RetryDelay(int attempt);

    // ---- analytics ----
    void LogGamePause();
    void LogPauseRestart();
    void LogPauseHome();
    void LogGameOverHome();
    void LogGameOverRestart();
    void LogGameOverNext();
    void LogShopOpen();
    void LogShopClose();
    void LogCustomEvent(std::string eventName);
    void LogGarageEvent();
    void LogTaskStart(std::string taskName);
    void LogTaskFailed(std::string taskName, float taskScore);
    void LogTaskSuccessful(std::string taskName, float taskScore);
    void LogLevelStart(std::string levelname, int levelNumber);
    void LogLevelCompleteFailed(std::string levelname, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(std::string levelname, int levelNumber, float levelScore);
    void LogResourceEvent(bool isAdd, float Ammount, std::string ItemType);
    void LogRewardEvent(float rewardAmount, std::string rewardType);
    void LogShopPurchaseEvent(int price, std::string itemID, std::string itemName);

  private:
    eng::AdNetwork* Network() const;
    void OnSdkInitialized();
    void OnNotice(const eng::AdEvent& e);
    void OnInterstitialNotice(const eng::AdEvent& e);
    void OnRewardedNotice(const eng::AdEvent& e);
    void OnRewardedInterstitialNotice(const eng::AdEvent& e);
    void OnBannerNotice(const eng::AdEvent& e, const char* format);
    // Counts the failure and calls `load` after the back-off.
    void RetryLater(int& attempt, void (AdsManager::*load)());
    void GrantReward();

    eng::AdNetwork* subscribed_ = nullptr;
    bool initialised_ = false;
    bool interstitialWired_ = false, rewardedWired_ = false, rewardedInterstitialWired_ = false;
    bool bannerWired_ = false, mrecWired_ = false;
};

}  // namespace game
