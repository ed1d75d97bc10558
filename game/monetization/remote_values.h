#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/monetization/ad_pacing.h"

namespace game {

class AdsManager;
class FallbackAds;

// The remote placement settings and the placement logic: each placement shows a mediation
// interstitial every Nth call, N being its remote value (0 before the settings arrive, so every
// placement starts off); banner requests are gated by the remote flags. It also starts the
// analytics SDK and carries the game's analytics operations. The first instance registers.
class RemoteValues : public eng::Component {
  public:
    static inline eng::Ref<RemoteValues> Instance;

    eng::Ref<AdsManager> AdManager;
    eng::Ref<FallbackAds> FallbackManager;
    bool SquareBanner = false;  // square banner allowed as loading advertisement
    bool Banner = false;
    bool Native = false;     // native-style loading advertisement allowed
    bool RandomAds = false;  // timed interstitials replace placement interstitials
    int DirectGameplay = 0;  // 1: the first accepted start goes straight into gameplay
    int RandomTime = 0;      // s between timed interstitials
    eng::Ref<eng::SceneObject> PrivacyScreenPromo;
    eng::Ref<eng::SceneObject> DailyRewardScreenPromo;
    // Placement frequencies: 0 off, N every Nth call. Which key fills which is AdsLinker's table.
    int param1 = 0, param2 = 0, param3 = 0, param4 = 0, param5 = 0, param6 = 0, param7 = 0, param8 = 0;
    int DailyReward = 0;       // frequency of the daily-reward promotion
    int PPolicy = 0;           // frequency of the privacy-policy promotion
    bool isCPEnabled = false;  // fetched and kept; nothing reads it
    // Call counters, in memory for one run.
    int mainMenu = 1, pause = 1, pauseHome = 1, pauseRestart = 1, gameOver = 1, gameOverHome = 1,
        gameOverNext = 1, gameOverRestart = 1;
    int isPrivacyPolicy = 1, isDailyReward = 1;  // declared beside the counters; nothing reads them
    int currentPp = 1, currentReward = 1;
    // Web addresses from the build's settings (content/settings/services.json).
    std::string RateusLink, PrivacyPolicyLink;
    // Whether an interstitial may cover the game now; every network's show goes through it.
    AdPacing pacing;

    void Awake() override;
    void Start() override;
    void Update() override { pacing.Watch(world()); }
    void Fields(eng::FieldList& f) override;

    // ---- placements ----
    void mainMenuAds();
    void pauseMenuAds();
    void pauseHomeAds();
    void pauseRestartAds();
    void gameOverScreenAds();
    void gameOverHomeAds();
    void gameOverNextAds();
    void gameOverRestartAds();

    void ShowRewardedVideo();
    void ShowBanner();
    void ShowBannerTop();
    void HideBanner();
    void ShowLoadingAd();
    void HideLoadingAd();
    void PrivacyPolicyPromoDisplay();
    void DailyRewardPromoDisplay();
    void PrivacyPolicy();
    void RateUS();

    // ---- analytics: design events ----
    void LogOpenFirst_FTUX();
    void LogOpenFirst();
    void LogGameStart();
    void LogPlayerProfile();
    void LogPlayButton();
    void LogCharacterSelected();
    void LogVehicle_Selected();
    void LogWeapon_Selected();
    void LogGameCompleteHome();
    void LogGameCompleteRestart();
    void LogGameCompleteNext();
    void LogGameFailedHome();
    void LogGameFailedRestart();
    void LogGamePauseHome();
    void LogGamePauseRestart();
    void LogGamePauseResume();
    void LogSelectedLevel(int selectedLevelNumber);
    void LogSelectedMode(int selectedModeNumber);
    void LogModeNSelectedLevel(int selectedModeNumber, int selectedLevelNumber);
    void LogSelectedEnviornment(int selectedEnvNumber);
    void LogSelectedEnviornmentMode(int selectedEnvNumber, int selectedModeNumber);
    void LogSelectedEnviornmentModeLevel(int selectedModeNumber, int selectedEnvNumber,
                                         int selectedLevelNumber);
    void LogCustomEvent(std::string eventName);
    void LogCustomFTUXEvent(std::string eventString);
    // ---- analytics: progression ----
    void LogTaskStart(std::string taskName);
    void LogTaskFailed(std::string taskName, float taskScore);
    void LogTaskSuccessful(std::string taskName, float taskScore);
    void LogLevelStart_FTUX(std::string levelName, int levelNumber);
    void LogLevelCompleteFailed_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful_FTUX(std::string levelName, int levelNumber, float levelScore);
    void LogLevelStart(int levelNumber);
    void LogLevelStart(int modeNumber, int levelNumber);
    void LogLevelStart(int modeNumber, int envNumber, int levelNumber);
    void LogLevelCompleteFailed(int levelNumber, float levelScore);
    void LogLevelCompleteFailed(int modeNumber, int levelNumber, float levelScore);
    void LogLevelCompleteFailed(int modeNumber, int envNumber, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(int modeNumber, int levelNumber, float levelScore);
    void LogLevelCompleteSuccessful(int modeNumber, int envNumber, int levelNumber, float levelScore);
    // ---- analytics: resource and business ----
    void LogResourceEvent(bool isAdd, float Ammount, std::string ItemType);
    void LogRewardEvent(float rewardAmount, std::string rewardType);
    void LogShopPurchaseEvent(int price, std::string itemID, std::string itemName);
    void MetricsEvent(const std::string& /*keyName*/) {}  // does nothing

  private:
    void Placement(int frequency, int& counter, const char* logWhenShown);
    void Promotion(int frequency, int& counter, const eng::Ref<eng::SceneObject>& panel);
    void Design(std::string name);
    void OpenLink(const std::string& link, const char* what);
};

}  // namespace game
