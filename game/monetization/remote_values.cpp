#include "game/monetization/remote_values.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/ads_manager.h"
#include "game/monetization/analytics_events.h"
#include "game/monetization/fallback_ads.h"
#include "game/monetization/web_link.h"
#include "game/progress/player_pref_manager.h"

namespace game {

using eng::ProgressionStatus;
using std::to_string;

// Exposes the settings as fields and the operations as messages that can be sent by name. The
// strings are the names senders use, so renaming a method here without its string keeps existing
// senders working, while changing the string breaks them.
void RemoteValues::Fields(eng::FieldList& f) {
    f("AdManager", AdManager).Required();
    f("FallbackManager", FallbackManager).Required();
    f("SquareBanner", SquareBanner);
    f("Banner", Banner);
    f("Native", Native);
    f("RandomAds", RandomAds);
    f("DirectGameplay", DirectGameplay);
    f("RandomTime", RandomTime).Unit("s");
    f("PrivacyScreenPromo", PrivacyScreenPromo);
    f("DailyRewardScreenPromo", DailyRewardScreenPromo);
    f("param1", param1);
    f("param2", param2);
    f("param3", param3);
    f("param4", param4);
    f("param5", param5);
    f("param6", param6);
    f("param7", param7);
    f("param8", param8);
    f("DailyReward", DailyReward);
    f("PPolicy", PPolicy);
    f("isCPEnabled", isCPEnabled);
    f.Message("mainMenuAds", this, &RemoteValues::mainMenuAds);
    f.Message("pauseMenuAds", this, &RemoteValues::pauseMenuAds);
    f.Message("pauseHomeAds", this, &RemoteValues::pauseHomeAds);
    f.Message("pauseRestartAds", this, &RemoteValues::pauseRestartAds);
    f.Message("gameOverScreenAds", this, &RemoteValues::gameOverScreenAds);
    f.Message("gameOverHomeAds", this, &RemoteValues::gameOverHomeAds);
    f.Message("gameOverNextAds", this, &RemoteValues::gameOverNextAds);
    f.Message("gameOverRestartAds", this, &RemoteValues::gameOverRestartAds);
    f.Message("ShowRewardedVideo", this, &RemoteValues::ShowRewardedVideo);
    f.Message("ShowBanner", this, &RemoteValues::ShowBanner);
    f.Message("ShowBannerTop", this, &RemoteValues::ShowBannerTop);
    f.Message("HideBanner", this, &RemoteValues::HideBanner);
    f.Message("ShowLoadingAd", this, &RemoteValues::ShowLoadingAd);
    f.Message("HideLoadingAd", this, &RemoteValues::HideLoadingAd);
    f.Message("PrivacyPolicyPromoDisplay", this, &RemoteValues::PrivacyPolicyPromoDisplay);
    f.Message("DailyRewardPromoDisplay", this, &RemoteValues::DailyRewardPromoDisplay);
    f.Message("PrivacyPolicy", this, &RemoteValues::PrivacyPolicy);
    f.Message("RateUS", this, &RemoteValues::RateUS);
    // The design events without arguments, for controls in the scenes.
    f.Message("LogOpenFirst_FTUX", this, &RemoteValues::LogOpenFirst_FTUX);
    f.Message("LogOpenFirst", this, &RemoteValues::LogOpenFirst);
    f.Message("LogGameStart", this, &RemoteValues::LogGameStart);
    f.Message("LogPlayerProfile", this, &RemoteValues::LogPlayerProfile);
    f.Message("LogPlayButton", this, &RemoteValues::LogPlayButton);
    f.Message("LogCharacterSelected", this, &RemoteValues::LogCharacterSelected);
    f.Message("LogVehicle_Selected", this, &RemoteValues::LogVehicle_Selected);
    f.Message("LogWeapon_Selected", this, &RemoteValues::LogWeapon_Selected);
    f.Message("LogGameCompleteHome", this, &RemoteValues::LogGameCompleteHome);
    f.Message("LogGameCompleteRestart", this, &RemoteValues::LogGameCompleteRestart);
    f.Message("LogGameCompleteNext", this, &RemoteValues::LogGameCompleteNext);
    f.Message("LogGameFailedHome", this, &RemoteValues::LogGameFailedHome);
    f.Message("LogGameFailedRestart", this, &RemoteValues::LogGameFailedRestart);
    f.Message("LogGamePauseHome", this, &RemoteValues::LogGamePauseHome);
    f.Message("LogGamePauseRestart", this, &RemoteValues::LogGamePauseRestart);
    f.Message("LogGamePauseResume", this, &RemoteValues::LogGamePauseResume);
    f.Message("LogSelectedLevel", this, &RemoteValues::LogSelectedLevel);
    f.Message("LogSelectedMode", this, &RemoteValues::LogSelectedMode);
    f.Message("LogSelectedEnviornment", this, &RemoteValues::LogSelectedEnviornment);
    f.Message("LogCustomEvent", this, &RemoteValues::LogCustomEvent);
    f.Message("LogCustomFTUXEvent", this, &RemoteValues::LogCustomFTUXEvent);
    f.Message("LogTaskStart", this, &RemoteValues::LogTaskStart);
    // LogLevelStart is overloaded, so its address is ambiguous without the cast. The message
    // reaches the version that takes only a level; the ones with mode and environment have to be
    // called directly.
    f.Message("LogLevelStart", this, static_cast<void (RemoteValues::*)(int)>(&RemoteValues::LogLevelStart));
}

void RemoteValues::Awake() {
    if (!Instance) Instance = this;
    if (eng::Services* services = world().GetService<eng::Services>()) {
        RateusLink = services->settings.rateUsLink;
        PrivacyPolicyLink = services->settings.privacyPolicyLink;
        pacing.minimumGapSeconds = services->settings.adMinimumGapSeconds;
    }
}

void RemoteValues::Start() {
    eng::Services* services = world().GetService<eng::Services>();
    // A build without services or without analytics skips the setup; the rest of the component
    // doesn't depend on it.
    if (services == nullptr || !services->analytics) return;
    services->analytics->Initialize();
    // Nothing leaves the device before the privacy dialog has been accepted.
    services->analytics->SetUploadConsent(
        [] { return PlayerPrefManager::I && PlayerPrefManager::I->VeryFirstTimeEntery() != 0; });
}

// ---------------------------------------------------------------- placements

void RemoteValues::Placement(int frequency, int& counter, const char* logWhenShown) {
    if (RandomAds) return;  // timed interstitials replace every placement
    if (frequency == 0) return;
    if (frequency == counter) {
        if (logWhenShown != nullptr) eng::LogDebug(logWhenShown);
        counter = 1;
        if (!AdManager) {
            eng::LogError("RemoteValues: AdManager is not set; the placement's interstitial is skipped");
            return;
        }
        AdManager->ShowInterstitial();
        return;
    }
    ++counter;
}

// Each placement pairs its own frequency with its own counter, so visits to one screen don't bring
// forward an advertisement on another. This one also passes a log text; the others pass null,
// which Placement accepts.
void RemoteValues::mainMenuAds() {
    Placement(param1, mainMenu, "MainMenuAds");
}
void RemoteValues::pauseMenuAds() {
    Placement(param2, pause, nullptr);
}
void RemoteValues::pauseHomeAds() {
    Placement(param3, pauseHome, nullptr);
}
void RemoteValues::pauseRestartAds() {
    Placement(param4, pauseRestart, nullptr);
}
void RemoteValues::gameOverScreenAds() {
    Placement(param5, gameOver, nullptr);
}
void RemoteValues::gameOverHomeAds() {
    Placement(param6, gameOverHome, nullptr);
}
void RemoteValues::gameOverNextAds() {
    Placement(param7, gameOverNext, nullptr);
}
void RemoteValues::gameOverRestartAds() {
    Placement(param8, gameOverRestart, nullptr);
}

// Neither the frequencies nor RandomAds apply here, since the player asks for this video. The
// request carries no reward type: OnRewardedComplete reads its static rewardType when it pays, so
// that has to be set beforehand.
void RemoteValues::ShowRewardedVideo() {
    if (!AdManager) return eng::LogError("RemoteValues: AdManager is not set; no rewarded video");
    AdManager->ShowRewardedAd();
}

void RemoteValues::ShowBanner() {
    // The remote flag is tested before the manager, so a build with banners switched off logs no
    // error about a missing FallbackManager.
    if (!Banner) return;
    if (!FallbackManager) return eng::LogError("RemoteValues: FallbackManager is not set; no banner");
    FallbackManager->ShowBanner();
}

void RemoteValues::ShowBannerTop() {
    if (!Banner) return;
    if (!FallbackManager) return eng::LogError("RemoteValues: FallbackManager is not set; no banner");
    FallbackManager->ShowBannerTop();
}

// Hiding ignores the Banner flag, so a banner shown earlier can still be taken down after the flag
// has been switched off.
void RemoteValues::HideBanner() {
    if (!FallbackManager) return eng::LogError("RemoteValues: FallbackManager is not set; no banner to hide");
    FallbackManager->HideBanner();
}

void RemoteValues::ShowLoadingAd() {
    if (SquareBanner == Native) return eng::LogDebug("OH Son! you are in problem here");
    eng::LogDebug(SquareBanner ? "square banner case" : "native case");
    if (!AdManager) return eng::LogError("RemoteValues: AdManager is not set; no loading advertisement");
    AdManager->ShowSquareBanner();
}

// Not gated by the flags, unlike ShowLoadingAd, so the request to hide goes out whatever they say
// now.
void RemoteValues::HideLoadingAd() {
    if (!AdManager)
        return eng::LogError("RemoteValues: AdManager is not set; no loading advertisement to hide");
    AdManager->HideSquareBanner();
}

// Counts like Placement but drives a panel, and RandomAds has no say in it. With a frequency of 2,
// the first call only raises the counter from 1 to 2, and the second shows the panel and resets it
// to 1. Calls that merely count leave the panel as it is; a frequency of 0 hides it. A missing
// panel is tolerated, and the counter still restarts on its turn.
void RemoteValues::Promotion(int frequency, int& counter, const eng::Ref<eng::SceneObject>& panel) {
    if (frequency == 0) {
        if (panel) panel->SetActive(false);
    } else if (frequency == counter) {
        if (panel) panel->SetActive(true);
        counter = 1;
    } else {
        ++counter;
    }
}

void RemoteValues::PrivacyPolicyPromoDisplay() {
    Promotion(PPolicy, currentPp, PrivacyScreenPromo);
}
void RemoteValues::DailyRewardPromoDisplay() {
    Promotion(DailyReward, currentReward, DailyRewardScreenPromo);
}

// The last argument is what the log calls the page when it can't be opened, so it's worded to fit
// inside a sentence.
void RemoteValues::PrivacyPolicy() {
    OpenWebLink(world(), PrivacyPolicyLink, "privacy policy");
}
void RemoteValues::RateUS() {
    OpenWebLink(world(), RateusLink, "rating page");
}

// ---------------------------------------------------------------- analytics

void RemoteValues::Design(std::string name) {
    // Design events share this one path, so the methods below only choose or build a name. The
    // name is taken by value and moved on, which lets callers pass literals and temporaries alike.
    analytics::Design(world(), std::move(name));
}

// The fixed names below are the keys under which events are recorded; changing one starts a new
// event and splits it from what was gathered before.
void RemoteValues::LogOpenFirst_FTUX() {
    Design("Open_First_FTUX");
}
void RemoteValues::LogOpenFirst() {
    Design("Open_First");
}
void RemoteValues::LogGameStart() {
    Design("Game_Start");
}
void RemoteValues::LogPlayerProfile() {
    Design("Player_Profile");
}
void RemoteValues::LogPlayButton() {
    Design("Play_Button");
}
void RemoteValues::LogCharacterSelected() {
    Design("Character_Selected");
}
void RemoteValues::LogVehicle_Selected() {
    Design("Vehicle_Selected");
}
void RemoteValues::LogWeapon_Selected() {
    Design("Weapon_Selected");
}
void RemoteValues::LogGameCompleteHome() {
    Design("Game_Complete_Home");
}
void RemoteValues::LogGameCompleteRestart() {
    Design("Game_Complete_Restart");
}
void RemoteValues::LogGameCompleteNext() {
    Design("Game_Complete_Next");
}
void RemoteValues::LogGameFailedHome() {
    Design("Game_Failed_Home");
}
void RemoteValues::LogGameFailedRestart() {
    Design("Game_Failed_Restart");
}
void RemoteValues::LogGamePauseHome() {
    Design("Game_Pause_Home");
}
void RemoteValues::LogGamePauseRestart() {
    Design("Game_Pause_Restart");
}
void RemoteValues::LogGamePauseResume() {
    Design("Game_Pause_Resume");
}
// The number is appended as passed, with no shift between counting from 0 and from 1, so callers
// have to agree on one scheme.
void RemoteValues::LogSelectedLevel(int level) {
    Design("Selected_Level_" + to_string(level));
}
void RemoteValues::LogSelectedMode(int mode) {
    Design("Selected_Mode_" + to_string(mode));
}
// Mode 2 and level 5 give "Mode2_Selected_Level_5".
void RemoteValues::LogModeNSelectedLevel(int mode, int level) {
    Design("Mode" + to_string(mode) + "_Selected_Level_" + to_string(level));
}
void RemoteValues::LogSelectedEnviornment(int env) {
    Design("Selected_Env_" + to_string(env));
}
// The environment comes first here, but the mode comes first in the three-number version below.
// All are ints, so swapped arguments compile and only show up as wrong names. Environment 1 and
// mode 2 give "Selected_Env1_Mode2", without the underscore that LogSelectedEnviornment puts
// before its number.
void RemoteValues::LogSelectedEnviornmentMode(int env, int mode) {
    Design("Selected_Env" + to_string(env) + "_Mode" + to_string(mode));
}
// Called with 2, 1, 5 it gives "Mode2_Env1_Selected_Level_5".
void RemoteValues::LogSelectedEnviornmentModeLevel(int mode, int env, int level) {
    Design("Mode" + to_string(mode) + "_Env" + to_string(env) + "_Selected_Level_" + to_string(level));
}
void RemoteValues::LogCustomEvent(std::string eventName) {
    Design(std::move(eventName));
}
// The text goes out unchanged, just as in LogCustomEvent; no "FTUX" marker is added, so it has to
// be part of the text passed in.
void RemoteValues::LogCustomFTUXEvent(std::string eventString) {
    Design(std::move(eventString));
}

// A task keeps the same bare name at its start, failure and completion, and only the status tells
// them apart. The two endings also carry a score.
void RemoteValues::LogTaskStart(std::string taskName) {
    analytics::Progression(world(), ProgressionStatus::Start, std::move(taskName));
}
void RemoteValues::LogTaskFailed(std::string taskName, float taskScore) {
    analytics::ProgressionWithText(world(), ProgressionStatus::Fail, std::move(taskName), taskScore);
}
void RemoteValues::LogTaskSuccessful(std::string taskName, float taskScore) {
    analytics::ProgressionWithText(world(), ProgressionStatus::Complete, std::move(taskName), taskScore);
}
// The name and number are joined without a separator: "Level" and 3 give "FTUX_Level3". The failed
// and successful versions build the same name, so the three events of one level differ by status.
void RemoteValues::LogLevelStart_FTUX(std::string levelName, int level) {
    analytics::Progression(world(), ProgressionStatus::Start, "FTUX_" + levelName + to_string(level));
}
void RemoteValues::LogLevelCompleteFailed_FTUX(std::string levelName, int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Fail, "FTUX_" + levelName + to_string(level), score);
}
void RemoteValues::LogLevelCompleteSuccessful_FTUX(std::string levelName, int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Complete, "FTUX_" + levelName + to_string(level),
                           score);
}
// Level events carry the outcome in the name as well as in the status: level 5 is "Start_Level_5"
// here, then "Failed_Level_5" or "Complete_Level_5". The overloads put the mode, and then the
// environment, in front.
void RemoteValues::LogLevelStart(int level) {
    analytics::Progression(world(), ProgressionStatus::Start, "Start_Level_" + to_string(level));
}
void RemoteValues::LogLevelStart(int mode, int level) {
    analytics::Progression(world(), ProgressionStatus::Start,
                           "Mode" + to_string(mode) + "_Start_Level_" + to_string(level));
}
void RemoteValues::LogLevelStart(int mode, int env, int level) {
    analytics::Progression(
        world(), ProgressionStatus::Start,
        "Mode" + to_string(mode) + "_Env" + to_string(env) + "_Start_Level_" + to_string(level));
}
// The overload is picked by the number of arguments, and the last one is the score. A call with 2,
// 1, 5 therefore means mode 2, level 1 and score 5, not mode, environment and level, because an
// int converts silently to the float score.
void RemoteValues::LogLevelCompleteFailed(int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Fail, "Failed_Level_" + to_string(level), score);
}
void RemoteValues::LogLevelCompleteFailed(int mode, int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Fail,
                           "Mode" + to_string(mode) + "_Failed_Level_" + to_string(level), score);
}
void RemoteValues::LogLevelCompleteFailed(int mode, int env, int level, float score) {
    analytics::Progression(
        world(), ProgressionStatus::Fail,
        "Mode" + to_string(mode) + "_Env" + to_string(env) + "_Failed_Level_" + to_string(level), score);
}
void RemoteValues::LogLevelCompleteSuccessful(int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Complete, "Complete_Level_" + to_string(level), score);
}
void RemoteValues::LogLevelCompleteSuccessful(int mode, int level, float score) {
    analytics::Progression(world(), ProgressionStatus::Complete,
                           "Mode" + to_string(mode) + "_Complete_Level_" + to_string(level), score);
}
// Mode 2, environment 1 and level 5 give "Mode2_Env1_Complete_Level_5"; the score travels beside
// the name, not in it.
void RemoteValues::LogLevelCompleteSuccessful(int mode, int env, int level, float score) {
    analytics::Progression(
        world(), ProgressionStatus::Complete,
        "Mode" + to_string(mode) + "_Env" + to_string(env) + "_Complete_Level_" + to_string(level), score);
}

// No name is put together in this call or the two after it; the arguments go on to the analytics
// functions as given.
void RemoteValues::LogResourceEvent(bool isAdd, float Ammount, std::string ItemType) {
    analytics::Resource(world(), isAdd, Ammount, std::move(ItemType));
}
void RemoteValues::LogRewardEvent(float rewardAmount, std::string rewardType) {
    analytics::Reward(world(), rewardAmount, std::move(rewardType));
}
void RemoteValues::LogShopPurchaseEvent(int price, std::string itemID, std::string itemName) {
    analytics::ShopPurchase(world(), price, std::move(itemID), std::move(itemName));
}

}  // namespace game
