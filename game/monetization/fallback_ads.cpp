#include "game/monetization/fallback_ads.h"

#include <sstream>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"
#include "game/monetization/analytics_events.h"
#include "game/monetization/keep_across_scenes.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/monetization/remote_values.h"

namespace game {

using eng::AdFormat;
using eng::AdNotice;
using eng::AdPosition;

namespace {
// Sends one advertisement event under this network's name. The interstitial handlers put the
// notice's description in the placement text; the banner and rewarded handlers leave it empty.
void AdEvent(eng::World& world, eng::AdAction action, eng::AdType type, std::string placement) {
    analytics::Send(world,
                    eng::AnalyticsEvent::Ad(action, type, FallbackAds::kNetworkName, std::move(placement)));
}
}  // namespace

// Message senders match these strings, so a method can be renamed freely but its string cannot.
// ShowBannerTop and ShowBanner_Top lead to the same top-centre placement.
void FallbackAds::Fields(eng::FieldList& f) {
    f.Message("ShowInterstitial", this, &FallbackAds::ShowInterstitial);
    f.Message("ShowBanner", this, &FallbackAds::ShowBanner);
    f.Message("HideBanner", this, &FallbackAds::HideBanner);
    f.Message("ShowBannerTop", this, &FallbackAds::ShowBannerTop);
    f.Message("ShowBanner_Top", this, &FallbackAds::ShowBanner_Top);
    f.Message("ShowBanner_Bottom", this, &FallbackAds::ShowBanner_Bottom);
    f.Message("ShowBanner_Center", this, &FallbackAds::ShowBanner_Center);
    f.Message("ShowBanner_TopLeft", this, &FallbackAds::ShowBanner_TopLeft);
    f.Message("ShowBanner_TopRight", this, &FallbackAds::ShowBanner_TopRight);
    f.Message("ShowBanner_BottomLeft", this, &FallbackAds::ShowBanner_BottomLeft);
    f.Message("ShowBanner_BottomRight", this, &FallbackAds::ShowBanner_BottomRight);
    f.Message("DestroyBanner", this, &FallbackAds::DestroyBanner);
    f.Message("ShowRewardBasedVideo", this, &FallbackAds::ShowRewardBasedVideo);
}

void FallbackAds::Awake() {
    KeepRootAcrossScenes(object());
    // Without services the identifiers keep the values they already have.
    if (eng::Services* services = world().GetService<eng::Services>()) {
        FallbackBannerId = services->settings.fallbackBannerId;
        FallbackInterstitialId = services->settings.fallbackInterstitialId;
        FallbackRewardedId = services->settings.fallbackRewardedId;
    }
}

// Null when the world has no services or the services hold no fallback network; callers test for
// both cases with one check.
eng::AdNetwork* FallbackAds::Network() const {
    eng::Services* services = world().GetService<eng::Services>();
    return services == nullptr ? nullptr : services->fallback.get();
}

void FallbackAds::Start() {
    eng::LogDebug("Fallback Ads Loaded");
    if (!instance)
        instance = this;
    else
        world().Destroy(&object());  // the rest still runs for this copy, as it always has
    eng::AdNetwork* network = Network();
    if (network == nullptr) {
        eng::LogError("FallbackAds: this build has no fallback network; no fallback advertisements");
        return;
    }
    subscribed_ = network;
    network->Notified.Add(this, &FallbackAds::OnNotice);
    network->Initialize();
    request_reward = request_rewardedInterstitial = request_Inter = eng::AdRequest{};
    RequestBanners();
    RequestRewardBasedVideo();
    RequestInterstitial();
}

void FallbackAds::OnDestroy() {
    // Still null when Start never ran or found no network, and then there is nothing to remove.
    if (subscribed_ != nullptr) subscribed_->Notified.Remove(this, &FallbackAds::OnNotice);
    // Only the registered copy clears the registration; a duplicate being destroyed must leave the
    // first one's in place.
    if (instance.get() == this) instance.Reset();
}

eng::AdRequest FallbackAds::CreateAdRequest() const {
    return eng::AdRequest{{{"color_bg", "9B30FF"}}};
}

// ---------------------------------------------------------------- banner

void FallbackAds::RequestBanners() {
    eng::AdNetwork* network = Network();
    if (network == nullptr) return;
    // The top centre is only the starting position; MoveAndShow can change it later.
    network->CreateBanner(AdFormat::Banner, FallbackBannerId, AdPosition::TopCenter);
    bannerView = true;
    request_Banner = eng::AdRequest{};
    network->HideBanner(AdFormat::Banner, FallbackBannerId);  // it loads hidden
}

// Gives no position, unlike the ShowBanner_ variants. It does nothing before RequestBanners has
// run or after DestroyBanner.
void FallbackAds::ShowBanner() {
    if (eng::AdNetwork* network = Network(); network != nullptr && bannerView)
        network->ShowBanner(AdFormat::Banner, FallbackBannerId);
}

void FallbackAds::HideBanner() {
    if (eng::AdNetwork* network = Network(); network != nullptr && bannerView)
        network->HideBanner(AdFormat::Banner, FallbackBannerId);
}

void FallbackAds::MoveAndShow(AdPosition position, bool log) {
    if (log) eng::LogDebug("Call to banner from fallback");
    eng::AdNetwork* network = Network();
    if (network == nullptr || !bannerView) return;
    network->MoveBanner(AdFormat::Banner, FallbackBannerId, position);
    network->ShowBanner(AdFormat::Banner, FallbackBannerId);
}

void FallbackAds::ShowBanner_Top() {
    MoveAndShow(AdPosition::TopCenter, true);
}
void FallbackAds::ShowBanner_Bottom() {
    MoveAndShow(AdPosition::BottomCenter, true);
}
void FallbackAds::ShowBanner_Center() {
    MoveAndShow(AdPosition::Center, false);
}
void FallbackAds::ShowBanner_TopLeft() {
    MoveAndShow(AdPosition::TopLeft, false);
}
void FallbackAds::ShowBanner_TopRight() {
    MoveAndShow(AdPosition::TopRight, false);
}
void FallbackAds::ShowBanner_BottomLeft() {
    MoveAndShow(AdPosition::BottomLeft, false);
}
void FallbackAds::ShowBanner_BottomRight() {
    MoveAndShow(AdPosition::BottomRight, false);
}

void FallbackAds::DestroyBanner() {
    if (eng::AdNetwork* network = Network(); network != nullptr && bannerView)
        network->DestroyBanner(AdFormat::Banner, FallbackBannerId);
    // Cleared even without a network. From here on the show, hide and move calls do nothing until
    // RequestBanners creates the banner again.
    bannerView = false;
}

// ---------------------------------------------------------------- interstitial and rewarded

void FallbackAds::ShowInterstitial() {
    eng::LogDebug("Call to interstitial from fallback");
    eng::AdNetwork* network = Network();
    if (network == nullptr) return;
    if (interstitial && network->IsReady(AdFormat::Interstitial, FallbackInterstitialId)) {
        if (RemoteValues::Instance &&
            !RemoteValues::Instance->pacing.InterstitialAllowed(world(), "FallbackAds"))
            return;  // the loaded one stays for a later press
        network->Show(AdFormat::Interstitial, FallbackInterstitialId);
    }
    RequestInterstitial();
}

void FallbackAds::RequestInterstitial() {
    eng::AdNetwork* network = Network();
    if (network == nullptr) return;
    // Gives up the previous interstitial before its replacement loads under the same unit. The
    // very first request has none to release, hence the test.
    if (interstitial) network->Release(AdFormat::Interstitial, FallbackInterstitialId);
    request_Inter = eng::AdRequest{};
    // Set before the outcome of the load is known, and a failed load does not clear it.
    interstitial = true;
    network->Load(AdFormat::Interstitial, FallbackInterstitialId, request_Inter);
}

void FallbackAds::ShowRewardBasedVideo() {
    eng::AdNetwork* network = Network();
    if (network == nullptr) return;
    if (rewardBasedVideo && network->IsReady(AdFormat::Rewarded, FallbackRewardedId)) {
        if (!AdPacing::RewardedAllowed(world(), "FallbackAds")) return;
        network->Show(AdFormat::Rewarded, FallbackRewardedId);
    }
    RequestRewardBasedVideo();
}

void FallbackAds::RequestRewardBasedVideo() {
    eng::AdNetwork* network = Network();
    if (network == nullptr) return;
    rewardBasedVideo = true;
    // Reuses the request that Start prepared, so anything put into request_reward would apply to
    // every later load.
    network->Load(AdFormat::Rewarded, FallbackRewardedId, request_reward);
}

// ---------------------------------------------------------------- notices

void FallbackAds::OnNotice(const eng::AdEvent& e) {
    if (e.format == AdFormat::Banner && e.unitId == FallbackBannerId) {
        switch (e.notice) {
            case AdNotice::Loaded:
                return HandleAdLoaded(e);
            case AdNotice::LoadFailed:
                return HandleAdFailedToLoad(e);
            case AdNotice::Clicked:
                return HandleAdOpened(e);  // a banner opens when it is tapped
            case AdNotice::Hidden:
                return HandleAdClosed(e);
            default:
                return;
        }
    }
    if (e.format == AdFormat::Interstitial && e.unitId == FallbackInterstitialId) {
        switch (e.notice) {
            case AdNotice::Loaded:
                return HandleInterstitialLoaded(e);
            // A failed load is reported but not retried from here; the next ShowInterstitial call
            // makes the next attempt.
            case AdNotice::LoadFailed:
                return HandleInterstitialFailedToLoad(e);
            case AdNotice::Displayed:
                return HandleInterstitialOpened(e);
            case AdNotice::Hidden:
                return HandleInterstitialClosed(e);
            default:
                return;
        }
    }
    if (e.format == AdFormat::Rewarded && e.unitId == FallbackRewardedId) {
        switch (e.notice) {
            case AdNotice::Loaded:
                return HandleRewardBasedVideoLoaded(e);
            // Here too the handler only logs, and the next attempt comes with the next
            // ShowRewardBasedVideo call.
            case AdNotice::LoadFailed:
                return HandleRewardBasedVideoFailedToLoad(e);
            case AdNotice::Displayed:
                return HandleRewardBasedVideoOpened(e);
            // The reward hangs on this notice and not on Hidden, so closing the video without it
            // grants nothing.
            case AdNotice::Rewarded:
                return HandleRewardBasedVideoRewarded(e);
            // One notice drives two handlers, closed first and then left application; both only
            // write a log line.
            case AdNotice::Hidden:
                HandleRewardBasedVideoClosed(e);
                HandleRewardBasedVideoLeftApplication(e);
                return;
            default:
                return;
        }
    }
}

void FallbackAds::HandleAdLoaded(const eng::AdEvent&) {
    eng::LogDebug("HandleAdLoaded event received");
}
void FallbackAds::HandleAdFailedToLoad(const eng::AdEvent& e) {
    eng::LogDebug("HandleFailedToReceiveAd event received with message: " + e.Describe());
}
void FallbackAds::HandleAdOpened(const eng::AdEvent&) {
    eng::LogDebug("HandleAdOpened event received");
    AdEvent(world(), eng::AdAction::Clicked, eng::AdType::Banner, "");
}
void FallbackAds::HandleAdClosed(const eng::AdEvent&) {
    eng::LogDebug("HandleAdClosed event received");
}
void FallbackAds::HandleInterstitialLoaded(const eng::AdEvent&) {
    eng::LogDebug("HandleInterstitialLoaded event received");
}
void FallbackAds::HandleInterstitialFailedToLoad(const eng::AdEvent& e) {
    AdEvent(world(), eng::AdAction::FailedShow, eng::AdType::Interstitial, e.Describe());
}
void FallbackAds::HandleInterstitialOpened(const eng::AdEvent& e) {
    eng::LogDebug("HandleInterstitialOpened event received");
    AdEvent(world(), eng::AdAction::Show, eng::AdType::Interstitial, e.Describe());
}
void FallbackAds::HandleInterstitialClosed(const eng::AdEvent&) {
    eng::LogDebug("HandleInterstitialClosed event received");
}
void FallbackAds::HandleRewardBasedVideoLoaded(const eng::AdEvent&) {
    eng::LogDebug("HandleRewardBasedVideoLoaded event received");
}
void FallbackAds::HandleRewardBasedVideoFailedToLoad(const eng::AdEvent& e) {
    eng::LogDebug("HandleRewardBasedVideoFailedToLoad event received with message: " + e.Describe());
}
void FallbackAds::HandleRewardBasedVideoOpened(const eng::AdEvent&) {
    eng::LogDebug("HandleRewardBasedVideoOpened event received");
}
void FallbackAds::HandleRewardBasedVideoRewarded(const eng::AdEvent& e) {
    std::ostringstream amount;
    amount << e.rewardAmount;
    eng::LogDebug("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + e.rewardLabel);
    if (OnRewardedComplete::instance)
        OnRewardedComplete::instance->GiveReward();
    else
        eng::LogError("FallbackAds: no OnRewardedComplete in the scenes; the reward is lost");
    AdEvent(world(), eng::AdAction::RewardReceived, eng::AdType::RewardedVideo, "");
}
void FallbackAds::HandleRewardBasedVideoClosed(const eng::AdEvent&) {
    eng::LogDebug("HandleRewardBasedVideoClosed event received");
}
void FallbackAds::HandleRewardBasedVideoLeftApplication(const eng::AdEvent&) {
    eng::LogDebug("HandleRewardBasedVideoLeftApplication event received");
}
void FallbackAds::HandleAdLeftApplication(const eng::AdEvent&) {
    eng::LogDebug("HandleAdLeftApplication event received");
}
void FallbackAds::HandleInterstitialLeftApplication(const eng::AdEvent& e) {
    eng::LogDebug("HandleInterstitialLeftApplication event received");
    AdEvent(world(), eng::AdAction::Clicked, eng::AdType::Interstitial, e.Describe());
}
void FallbackAds::HandleRewardBasedVideoStarted(const eng::AdEvent&) {
    eng::LogDebug("HandleRewardBasedVideoStarted event received");
}

}  // namespace game
