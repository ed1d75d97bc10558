#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

// How the local ad network behaves; the same settings drive both networks.
struct AdNetworkSettings {
    double initSeconds = 0.5;      // s, >= 0: from Initialize to the initialised notice
    double loadSeconds = 1.0;      // s, >= 0: from a load request to its answer
    double fillRate = 1.0;         // 0..1: share of loads that return an advertisement
    double displayFailRate = 0.0;  // 0..1: share of shows that fail to display
    double closeAfterSeconds = 3;  // s, >= 0: when the close control of a full-screen ad appears
    double rewardSeconds = 5;      // s, > 0: the countdown a rewarded ad runs before it grants
    unsigned seed = 1;
};

// What the local ad networks' house advertisement says: the game's own texts, so they come with
// the build's settings; left empty, the poster and banners show no words.
struct HouseAdTexts {
    std::string title;          // the poster's and the banners' headline
    std::string tagline;        // under the poster's title
    std::string bannerTagline;  // under a banner's title
    std::string callToAction;   // the poster's button line
};

// The settings supplied with each build (content/settings/services.json): addresses, keys and ad
// units. They are the operators' account data, so nothing here is ever logged or sent.
struct ServiceSettings {
    std::string remoteSettingsUrl;  // http(s)://host[:port]/path; empty: no remote settings
    double remoteTimeoutSeconds = 3;
    int remoteMaxBytes = 64 * 1024;

    std::string analyticsUploadUrl;  // empty: events stay on the device
    double analyticsUploadEverySeconds = 30;
    int analyticsRotateBytes = 1024 * 1024;
    int analyticsKeepFiles = 4;

    std::string sdkKey;  // 86 letters, digits, '-' or '_'
    std::string mediationInterstitialId, mediationRewardedId, mediationBannerId;  // 16 lowercase hex
    std::string fallbackBannerId, fallbackInterstitialId, fallbackRewardedId;
    AdNetworkSettings mediationNetwork, fallbackNetwork;
    // s, >= 0: the shortest time between the end of one full-screen advertisement and an
    // interstitial nobody asked for (the remote settings may move it).
    int adMinimumGapSeconds = 90;

    std::string rateUsLink, privacyPolicyLink;
    HouseAdTexts houseAd;
};

// content/settings/services.json under a content root.
inline std::filesystem::path ServiceSettingsFile(const std::filesystem::path& contentRoot) {
    return contentRoot / "settings" / "services.json";
}

// Reads the file; a missing or broken file, or a value of the wrong format, is a problem
// ("field: expected ..., found ..."), and the built-in value is kept for that field.
ServiceSettings LoadServiceSettings(const std::filesystem::path& file, std::vector<std::string>& problems);

// Format checks shared by the loader and the content checker.
bool IsValidSdkKey(const std::string& key);
bool IsValidMediationUnitId(const std::string& id);
bool IsValidWebAddress(const std::string& url);

// An http or https address split for the client: "http://127.0.0.1:8080" and "/path".
struct WebAddress {
    std::string origin;
    std::string path;
};
bool SplitWebAddress(const std::string& url, WebAddress& out);

}  // namespace eng
