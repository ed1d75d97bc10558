#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace eng {

enum class AdFormat { Banner, SquareBanner, Interstitial, Rewarded, RewardedInterstitial };
const char* ToString(AdFormat format);
inline bool IsFullScreen(AdFormat f) {
    return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::RewardedInterstitial;
}

enum class AdPosition { TopCenter, BottomCenter, Center, TopLeft, TopRight, BottomLeft, BottomRight };

// What an ad network tells the game about one advertisement.
enum class AdNotice {
    Loaded,
    LoadFailed,
    DisplayFailed,
    Displayed,  // opening: a full-screen ad is now on screen
    Clicked,
    Hidden,  // closed by the player
    Rewarded,
    RevenuePaid,
};
const char* ToString(AdNotice notice);

struct AdEvent {
    AdNotice notice = AdNotice::Loaded;
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    std::string errorCode;  // failures: the network's code by name ("NO_FILL")
    std::string rewardLabel;
    double rewardAmount = 0;
    // The network's text form of its event arguments (no unit identifier: that is account data).
    std::string Describe() const;
};

// Extras a request may carry for the network's targeting.
struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;
};

// One ad network or mediation SDK as the game uses it. Every notice reaches the game on the main
// thread, in a frame after the call that caused it, through Poll. Advertisements are addressed by
// format and unit identifier.
class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    // Raises Initialized in a later frame (never, when the key is refused).
    virtual void Initialize() = 0;
    virtual void Load(AdFormat format, const std::string& unitId, const AdRequest& request = {}) = 0;
    virtual bool IsReady(AdFormat format, const std::string& unitId) const = 0;
    virtual void Show(AdFormat format, const std::string& unitId) = 0;
    // Drops a loaded or loading advertisement; a load in flight answers nothing.
    virtual void Release(AdFormat format, const std::string& unitId) = 0;

    // Banners and square banners: created once at a position, then shown, hidden or moved.
    virtual void CreateBanner(AdFormat format, const std::string& unitId, AdPosition position) = 0;
    virtual void ShowBanner(AdFormat format, const std::string& unitId) = 0;
    virtual void HideBanner(AdFormat format, const std::string& unitId) = 0;
    virtual void MoveBanner(AdFormat format, const std::string& unitId, AdPosition position) = 0;
    virtual void DestroyBanner(AdFormat format, const std::string& unitId) = 0;

    // True while a full-screen advertisement covers the game.
    virtual bool ShowingFullScreen() const = 0;
    // Main thread, once a frame, with the real time in seconds.
    virtual void Poll(double realNow) = 0;

    Event<> Initialized;
    Event<const AdEvent&> Notified;
};

}  // namespace eng
