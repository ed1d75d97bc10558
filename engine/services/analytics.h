#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace eng {

enum class AnalyticsKind { Design, Progression, Resource, Ad, Business };
enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
enum class AdType { Banner, Interstitial, RewardedVideo };

// One event of the five kinds; only the fields of its kind mean anything.
struct AnalyticsEvent {
    AnalyticsKind kind = AnalyticsKind::Design;
    std::string name;  // design: the event name; progression: progression text 1
    // Progression.
    ProgressionStatus status = ProgressionStatus::Start;
    std::optional<std::string> text2;
    std::optional<int> score;
    // Resource and business.
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;
    double amount = 0;  // resource: float; business: a whole number
    std::string itemType, itemId, cartType;
    // Advertisement.
    AdAction action = AdAction::Show;
    AdType adType = AdType::Interstitial;
    std::string network, placement;

    bool operator==(const AnalyticsEvent&) const = default;

    static AnalyticsEvent Design(std::string name);
    static AnalyticsEvent Progression(ProgressionStatus status, std::string text1);
    static AnalyticsEvent Resource(ResourceFlow flow, std::string currency, double amount,
                                   std::string itemType, std::string itemId);
    static AnalyticsEvent Ad(AdAction action, AdType type, std::string network, std::string placement);
    static AnalyticsEvent Business(std::string currency, int amount, std::string itemType, std::string itemId,
                                   std::string cartType);
};

// One JSON line per event (no newline inside), and back. A line that is not an event of a known
// kind gives nothing.
std::string ToJsonLine(const AnalyticsEvent& event);
std::optional<AnalyticsEvent> FromJsonLine(std::string_view line);
// Every event of a file's text; `bad` counts the lines that were skipped.
std::vector<AnalyticsEvent> ReadEventLines(std::string_view text, int& bad);

// The analytics SDK as the game uses it: initialise, send events of the five kinds, and the SDK's
// own remote values.
class Analytics {
  public:
    virtual ~Analytics() = default;

    virtual void Initialize() = 0;
    virtual void Send(const AnalyticsEvent& event) = 0;
    // Nothing leaves the device until this says yes; checked on the main thread.
    virtual void SetUploadConsent(std::function<bool()> consent) = 0;
    // Main thread, once a frame.
    virtual void Poll(double realNow) = 0;

    // The SDK's remote values, read as text with a default.
    virtual bool RemoteValuesReady() const = 0;
    virtual std::string GetRemoteValue(std::string_view key, std::string_view defaultValue) const = 0;
    Event<> RemoteValuesUpdated;
};

// Keeps events in memory; tests read them back, and runs without a data directory use it.
class RecordingAnalytics : public Analytics {
  public:
    void Initialize() override { ++initialisations; }
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    void SetUploadConsent(std::function<bool()>) override {}
    void Poll(double) override {}
    bool RemoteValuesReady() const override { return remoteReady; }
    std::string GetRemoteValue(std::string_view key, std::string_view defaultValue) const override;

    int initialisations = 0;
    std::vector<AnalyticsEvent> events;
    bool remoteReady = false;
    std::vector<std::pair<std::string, std::string>> remoteValues;
};

}  // namespace eng
