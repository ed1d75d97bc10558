#include "game/monetization/ads_manager.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/analytics_events.h"
#include "game/monetization/fallback_ads.h"
#include "game/monetization/keep_across_scenes.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/monetization/remote_values.h"

namespace game {

using eng::AdFormat;
using eng::AdNotice;

// Methods with two or more parameters, such as LogTaskFailed and LogLevelStart, aren't bound as
// messages and need a direct call.
void AdsManager::Fields(eng::FieldList& f) {
    f("isBannerShowing", isBannerShowing);
    f("isMRecShowing", isMRecShowing);
    f("interstitialRetryAttempt", interstitialRetryAttempt).Min(0);
    f("rewardedRetryAttempt", rewardedRetryAttempt).Min(0);
    f("rewardedInterstitialRetryAttempt", rewardedInterstitialRetryAttempt).Min(0);
    f.Message("ShowInterstitial", this, &AdsManager::ShowInterstitial);
    f.Message("ShowRewardedAd", this, &AdsManager::ShowRewardedAd);
    f.Message("ShowRewardedInterstitialAd", this, &AdsManager::ShowRewardedInterstitialAd);
    f.Message("ShowBanner", this, &AdsManager::ShowBanner);
    f.Message("HideBanner", this, &AdsManager::HideBanner);
    f.Message("ShowSquareBanner", this, &AdsManager::ShowSquareBanner);
    f.Message("HideSquareBanner", this, &AdsManager::HideSquareBanner);
    f.Message("LogGamePause", this, &AdsManager::LogGamePause);
    f.Message("LogPauseRestart", this, &AdsManager::LogPauseRestart);
    f.Message("LogPauseHome", this, &AdsManager::LogPauseHome);
    f.Message("LogGameOverHome", this, &AdsManager::LogGameOverHome);
    f.Message("LogGameOverRestart", this, &AdsManager::LogGameOverRestart);
    f.Message("LogGameOverNext", this, &AdsManager::LogGameOverNext);
    f.Message("LogShopOpen", this, &AdsManager::LogShopOpen);
    f.Message("LogShopClose", this, &AdsManager::LogShopClose);
    f.Message("LogCustomEvent", this, &AdsManager::LogCustomEvent);
    f.Message("LogGarageEvent", this, &AdsManager::LogGarageEvent);
    f.Message("LogTaskStart", this, &AdsManager::LogTaskStart);
}

void AdsManager::Awake() {
    if (!Instance) Instance = this;
    KeepRootAcrossScenes(object());
    // Done in Awake so that the key is in place when Start hands it to the SDK. Only these four
    // values come from the settings; the square banner and rewarded interstitial ids are left as
    // they are.
    if (eng::Services* services = world().GetService<eng::Services>()) {
        const eng::ServiceSettings& s = services->settings;
        SdkKey = s.sdkKey;
        InterstitialAdUnitId = s.mediationInterstitialId;
        RewardedAdUnitId = s.mediationRewardedId;
        BannerAdUnitId = s.mediationBannerId;
    }
}

// Gives null both when there are no services and when they have no mediation network, so callers
// need just one test.
eng::AdNetwork* AdsManager::Network() const {
    eng::Services* services = world().GetService<eng::Services>();
    return services == nullptr ? nullptr : services->mediation.get();
}

void AdsManager::Start() {
    eng::AdNetwork* sdk = Network();
    if (sdk == nullptr) {
        eng::LogError("AdsManager: this build has no mediation SDK; no mediation advertisements");
        return;
    }
    // Remembers the very network subscribed to, so that OnDestroy can unsubscribe without asking
    // the world for its services again.
    subscribed_ = sdk;
    // The handler is added and the key set before Initialize, because the answer may come during
    // that call.
    sdk->Initialized.Add(this, &AdsManager::OnSdkInitialized);
    sdk->SetSdkKey(SdkKey);
    sdk->Initialize();
}

void AdsManager::OnDestroy() {
    // The SDK outlives scenes and tests' worlds: leave nothing of this component on it.
    if (eng::AdNetwork* sdk = subscribed_) {
        sdk->Initialized.Remove(this, &AdsManager::OnSdkInitialized);
        sdk->Notified.Remove(this, &AdsManager::OnNotice);
    }
}

void AdsManager::OnSdkInitialized() {
    if (initialised_) return;  // the SDK answers every asker; this manager has set up already
    initialised_ = true;
    eng::LogDebug("Mediation SDK Initialized");
    subscribed_->Notified.Add(this, &AdsManager::OnNotice);
    InitializeMRecAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

// ---------------------------------------------------------------- formats

void AdsManager::InitializeInterstitialAds() {
    // Set before the load is requested: OnNotice drops notices of a format that isn't wired, even
    // one raised during the call.
    interstitialWired_ = true;
    LoadInterstitial();
}

void AdsManager::LoadInterstitial() {
    if (eng::AdNetwork* sdk = Network()) sdk->Load(AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdsManager::ShowInterstitial() {
    eng::AdNetwork* sdk = Network();
    if (sdk == nullptr) return;
    if (!sdk->IsReady(AdFormat::Interstitial, InterstitialAdUnitId)) {
        LoadInterstitial();
        return;
    }
    if (RemoteValues::Instance && !RemoteValues::Instance->pacing.InterstitialAllowed(world(), "AdsManager"))
        return;  // the loaded one waits for a better moment
    eng::LogDebug("In Show Interstital");
    sdk->Show(AdFormat::Interstitial, InterstitialAdUnitId);
}

void AdsManager::InitializeRewardedAds() {
    rewardedWired_ = true;
    LoadRewardedAd();
}

void AdsManager::LoadRewardedAd() {
    if (eng::AdNetwork* sdk = Network()) sdk->Load(AdFormat::Rewarded, RewardedAdUnitId);
}

void AdsManager::ShowRewardedAd() {
    eng::AdNetwork* sdk = Network();
    if (sdk != nullptr && sdk->IsReady(AdFormat::Rewarded, RewardedAdUnitId) &&
        AdPacing::RewardedAllowed(world(), "AdsManager"))
        sdk->Show(AdFormat::Rewarded, RewardedAdUnitId);
}

void AdsManager::InitializeRewardedInterstitialAds() {
    rewardedInterstitialWired_ = true;
    LoadRewardedInterstitialAd();
}

void AdsManager::LoadRewardedInterstitialAd() {
    if (eng::AdNetwork* sdk = Network())
        sdk->Load(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

// Follows ShowRewardedAd: not ready means no display and no load request, so
// InitializeRewardedInterstitialAds has to run first to start the load cycle.
void AdsManager::ShowRewardedInterstitialAd() {
    eng::AdNetwork* sdk = Network();
    if (sdk != nullptr && sdk->IsReady(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId))
        sdk->Show(AdFormat::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

// Only creates the banner at the top of the screen; displaying it is a separate step through
// ShowBanner.
void AdsManager::InitializeBannerAds() {
    bannerWired_ = true;
    if (eng::AdNetwork* sdk = Network())
        sdk->CreateBanner(AdFormat::Banner, BannerAdUnitId, eng::AdPosition::TopCenter);
}

void AdsManager::ShowBanner() {
    if (isBannerShowing) return;
    if (eng::AdNetwork* sdk = Network()) sdk->ShowBanner(AdFormat::Banner, BannerAdUnitId);
}

void AdsManager::HideBanner() {
    if (eng::AdNetwork* sdk = Network()) sdk->HideBanner(AdFormat::Banner, BannerAdUnitId);
}

// The square banner goes to the bottom edge, opposite the top banner. It has its own format and
// unit id, and its notices are told apart by both.
void AdsManager::InitializeMRecAds() {
    mrecWired_ = true;
    if (eng::AdNetwork* sdk = Network())
        sdk->CreateBanner(AdFormat::SquareBanner, MRecAdUnitId, eng::AdPosition::BottomCenter);
}

void AdsManager::ShowSquareBanner() {
    if (isMRecShowing) return;
    if (eng::AdNetwork* sdk = Network()) sdk->ShowBanner(AdFormat::SquareBanner, MRecAdUnitId);
}

void AdsManager::HideSquareBanner() {
    if (eng::AdNetwork* sdk = Network()) sdk->HideBanner(AdFormat::SquareBanner, MRecAdUnitId);
}

// ---------------------------------------------------------------- notices

float AdsManager::RetryDelay(int attempt) {
    // The exponent is held between 0 and kMaxBackOffExponent, which keeps the shift defined and
    // the wait bounded. Attempt 3 gives 1 << 3, a wait of 8 s; a negative count gives 1 s.
    const int exponent = attempt < kMaxBackOffExponent ? attempt : kMaxBackOffExponent;
    return static_cast<float>(1 << (exponent < 0 ? 0 : exponent));
}

// The count is raised before the delay is worked out, so the first failure waits 2 s, the second 4
// s and the third 8 s. The counter is passed by reference because each format has its own, which
// its Loaded notice sets back to 0. The cap on the count also rules out integer overflow.
void AdsManager::RetryLater(int& attempt, void (AdsManager::*load)()) {
    if (attempt < 1000000) ++attempt;  // unbounded retries; the count only needs to pass 6
    Invoke([this, load] { (this->*load)(); }, RetryDelay(attempt));
}

// The network reports on every unit through one event, so both the format and the unit id must
// match; other notices are ignored. A match still counts only if that format has been wired. A new
// format needs a branch here as well as its Initialize method.
void AdsManager::OnNotice(const eng::AdEvent& e) {
    if (e.format == AdFormat::Interstitial && e.unitId == InterstitialAdUnitId) {
        if (interstitialWired_) OnInterstitialNotice(e);
    } else if (e.format == AdFormat::Rewarded && e.unitId == RewardedAdUnitId) {
        if (rewardedWired_) OnRewardedNotice(e);
    } else if (e.format == AdFormat::RewardedInterstitial && e.unitId == RewardedInterstitialAdUnitId) {
        if (rewardedInterstitialWired_) OnRewardedInterstitialNotice(e);
    } else if (e.format == AdFormat::Banner && e.unitId == BannerAdUnitId) {
        if (bannerWired_) OnBannerNotice(e, "Banner");
    } else if (e.format == AdFormat::SquareBanner && e.unitId == MRecAdUnitId) {
        if (mrecWired_) OnBannerNotice(e, "MRec");
    }
}

void AdsManager::OnInterstitialNotice(const eng::AdEvent& e) {
    switch (e.notice) {
        case AdNotice::Loaded:
            eng::LogDebug("Interstitial loaded");
            interstitialRetryAttempt = 0;
            break;
        case AdNotice::LoadFailed:
            RetryLater(interstitialRetryAttempt, &AdsManager::LoadInterstitial);
            eng::LogDebug("Interstitial failed to load with error code: " + e.errorCode);
            break;
        case AdNotice::DisplayFailed:
            eng::LogDebug("Interstitial failed to display with error code: " + e.errorCode);
            if (RemoteValues::Instance && RemoteValues::Instance->FallbackManager)
                RemoteValues::Instance->FallbackManager->ShowInterstitial();
            else
                eng::LogWarning("AdsManager: no fallback network to stand in for the interstitial");
            break;
        case AdNotice::Hidden:
            eng::LogDebug("Interstitial dismissed");
            LoadInterstitial();
            break;
        case AdNotice::RevenuePaid:
            eng::LogDebug("Interstitial revenue paid");
            break;
        default:
            break;  // not subscribed
    }
}

// The reward isn't stored for later: if no receiver exists at this moment, it is gone and only the
// log tells of it.
void AdsManager::GrantReward() {
    if (!OnRewardedComplete::instance) {
        eng::LogError("AdsManager: no OnRewardedComplete in the scenes; the reward is lost");
        return;
    }
    OnRewardedComplete::instance->GiveReward();
}

void AdsManager::OnRewardedNotice(const eng::AdEvent& e) {
    switch (e.notice) {
        case AdNotice::Loaded:
            eng::LogDebug("Rewarded ad loaded");
            rewardedRetryAttempt = 0;
            break;
        case AdNotice::LoadFailed:
            RetryLater(rewardedRetryAttempt, &AdsManager::LoadRewardedAd);
            eng::LogDebug("Rewarded ad failed to load with error code: " + e.errorCode);
            break;
        case AdNotice::DisplayFailed:
            eng::LogDebug("Rewarded ad failed to display with error code: " + e.errorCode);
            LoadRewardedAd();
            break;
        case AdNotice::Displayed:
            eng::LogDebug("Rewarded ad displayed");
            break;
        case AdNotice::Clicked:
            eng::LogDebug("Rewarded ad clicked");
            break;
        case AdNotice::Hidden:
            eng::LogDebug("Rewarded ad dismissed");
            LoadRewardedAd();
            break;
        case AdNotice::Rewarded:
            eng::LogDebug("Rewarded ad received reward");
            GrantReward();
            break;
        case AdNotice::RevenuePaid:
            eng::LogDebug("Rewarded ad revenue paid");
            break;
    }
}

void AdsManager::OnRewardedInterstitialNotice(const eng::AdEvent& e) {
    switch (e.notice) {
        case AdNotice::Loaded:
            eng::LogDebug("Rewarded interstitial ad loaded");
            rewardedInterstitialRetryAttempt = 0;
            break;
        case AdNotice::LoadFailed:
            RetryLater(rewardedInterstitialRetryAttempt, &AdsManager::LoadRewardedInterstitialAd);
            eng::LogDebug("Rewarded interstitial ad failed to load with error code: " + e.errorCode);
            break;
        case AdNotice::DisplayFailed:
            eng::LogDebug("Rewarded interstitial ad failed to display with error code: " + e.errorCode);
            LoadRewardedInterstitialAd();
            break;
        case AdNotice::Displayed:
            eng::LogDebug("Rewarded interstitial ad displayed");
            break;
        case AdNotice::Clicked:
            eng::LogDebug("Rewarded interstitial ad clicked");
            break;
        case AdNotice::Hidden:
            eng::LogDebug("Rewarded interstitial ad dismissed");
            LoadRewardedInterstitialAd();
            break;
        case AdNotice::Rewarded:
            eng::LogDebug("Rewarded interstitial ad received reward");
            break;
        case AdNotice::RevenuePaid:
            eng::LogDebug("Rewarded interstitial ad revenue paid");
            break;
    }
}

void AdsManager::OnBannerNotice(const eng::AdEvent& e, const char* format) {
    const std::string name = format;
    switch (e.notice) {
        case AdNotice::Loaded:
            eng::LogDebug(name + " ad loaded");
            break;
        case AdNotice::LoadFailed:
            eng::LogDebug(name + " ad failed to load with error code: " + e.errorCode);
            break;
        case AdNotice::Clicked:
            eng::LogDebug(name + " ad clicked");
            break;
        case AdNotice::RevenuePaid:
            eng::LogDebug(name + " ad revenue paid");
            break;
        default:
            break;  // not subscribed
    }
}

// ---------------------------------------------------------------- analytics

void AdsManager::LogGamePause() {
    analytics::Design(world(), "GamePaused");
}
void AdsManager::LogPauseRestart() {
    analytics::Design(world(), "PauseRestart");
}
void AdsManager::LogPauseHome() {
    analytics::Design(world(), "PauseHome");
}
void AdsManager::LogGameOverHome() {
    analytics::Design(world(), "GameOverHome");
}
void AdsManager::LogGameOverRestart() {
    analytics::Design(world(), "GameOverRestart");
}
void AdsManager::LogGameOverNext() {
    analytics::Design(world(), "GameOverNext");
}
// The shop events are sent as "EnterShop" and "ExitShop", which differ from the method names;
// search for those strings when matching analytics data to code.
void AdsManager::LogShopOpen() {
    analytics::Design(world(), "EnterShop");
}
void AdsManager::LogShopClose() {
    analytics::Design(world(), "ExitShop");
}
// The text is taken by value and moved on, so a caller passing a temporary pays for no copy.
void AdsManager::LogCustomEvent(std::string eventName) {
    analytics::Design(world(), std::move(eventName));
}
// Sent as the start of a progression, not as a design event like the shop and pause events.
void AdsManager::LogGarageEvent() {
    analytics::Progression(world(), eng::ProgressionStatus::Start, "OpenGarage");
}
void AdsManager::LogTaskStart(std::string taskName) {
    analytics::Progression(world(), eng::ProgressionStatus::Start, std::move(taskName));
}
// Takes the same kind of name as LogTaskStart. Pass the identical text to both, or the result
// can't be matched to its start.
void AdsManager::LogTaskFailed(std::string taskName, float taskScore) {
    analytics::ProgressionWithText(world(), eng::ProgressionStatus::Fail, std::move(taskName), taskScore);
}
void AdsManager::LogTaskSuccessful(std::string taskName, float taskScore) {
    analytics::ProgressionWithText(world(), eng::ProgressionStatus::Complete, std::move(taskName), taskScore);
}
// Name and number are joined without a separator: "Level" and 3 give "Level3". A name that ends in
// a digit can therefore clash, as "Level1" with 2 and "Level" with 12 both give "Level12".
void AdsManager::LogLevelStart(std::string levelname, int levelNumber) {
    analytics::Progression(world(), eng::ProgressionStatus::Start, levelname + std::to_string(levelNumber));
}
// Builds its name just as LogLevelStart does, so the same two arguments tie the failure and its
// score to the level's start.
void AdsManager::LogLevelCompleteFailed(std::string levelname, int levelNumber, float levelScore) {
    analytics::Progression(world(), eng::ProgressionStatus::Fail, levelname + std::to_string(levelNumber),
                           levelScore);
}
// Differs from the failed variant only in the status sent. Change how the name is built in all
// three level methods together, or starts and results drift apart.
void AdsManager::LogLevelCompleteSuccessful(std::string levelname, int levelNumber, float levelScore) {
    analytics::Progression(world(), eng::ProgressionStatus::Complete, levelname + std::to_string(levelNumber),
                           levelScore);
}
// isAdd carries the direction, gained or spent, and the amount is passed on with its sign
// unchanged.
void AdsManager::LogResourceEvent(bool isAdd, float Ammount, std::string ItemType) {
    analytics::Resource(world(), isAdd, Ammount, std::move(ItemType));
}
void AdsManager::LogRewardEvent(float rewardAmount, std::string rewardType) {
    analytics::Reward(world(), rewardAmount, std::move(rewardType));
}
void AdsManager::LogShopPurchaseEvent(int price, std::string itemID, std::string itemName) {
    analytics::ShopPurchase(world(), price, std::move(itemID), std::move(itemName));
}

}  // namespace game
