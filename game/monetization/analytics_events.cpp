/*
 * Builds analytics events and hands them to the world's analytics service. Each event helper fills
 * one event and passes it to Send, the single place that copes with a missing service by dropping
 * the event silently. Scores take two routes: Progression stores a clamped integer from ScoreOf,
 * while ProgressionWithText stores text from ScoreText in the device's locale.
 */
#include "game/monetization/analytics_events.h"

#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/services.h"

namespace game::analytics {

void Send(eng::World& world, const eng::AnalyticsEvent& event) {
    eng::Services* services = world.GetService<eng::Services>();
    if (services != nullptr && services->analytics) services->analytics->Send(event);
}

void Design(eng::World& world, std::string name) {
    Send(world, eng::AnalyticsEvent::Design(std::move(name)));
}

void Progression(eng::World& world, eng::ProgressionStatus status, std::string text1,
                 std::optional<float> score) {
    eng::AnalyticsEvent e = eng::AnalyticsEvent::Progression(status, std::move(text1));
    // An absent score leaves the field untouched instead of writing 0.
    if (score) e.score = ScoreOf(*score);
    Send(world, e);
}

void ProgressionWithText(eng::World& world, eng::ProgressionStatus status, std::string text1, float score) {
    eng::AnalyticsEvent e = eng::AnalyticsEvent::Progression(status, std::move(text1));
    e.text2 = ScoreText(score, DeviceLocale());
    Send(world, e);
}

void Resource(eng::World& world, bool isAdd, float amount, std::string itemType) {
    Send(world, eng::AnalyticsEvent::Resource(isAdd ? eng::ResourceFlow::Source : eng::ResourceFlow::Sink,
                                              "Coins", amount, std::move(itemType), ""));
}

void Reward(eng::World& world, float amount, std::string rewardType) {
    Send(world, eng::AnalyticsEvent::Resource(eng::ResourceFlow::Sink, "VirtualCurrency", amount,
                                              std::move(rewardType), ""));
}

void ShopPurchase(eng::World& world, int price, std::string itemId, std::string itemName) {
    Send(world, eng::AnalyticsEvent::Business("Virtual Currency", price, "Shop Purchase", std::move(itemId),
                                              std::move(itemName)));
}

int ScoreOf(float score) {
    // NaN fails both comparisons below and would otherwise reach the cast.
    if (std::isnan(score)) return 0;
    // The range is tested first because casting an out-of-range float to int is undefined. With a
    // 32-bit int the maximum becomes 2147483648 as a float, which no longer fits, hence >= and not
    // >.
    if (score >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (score <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(score);  // toward zero
}

std::string ScoreText(float score, const std::locale& locale) {
    // Only the decimal separator follows the locale; digit grouping would make "1,234" of 1234.
    std::ostringstream s;
    // Fixes '.' as the separator whatever the global locale is, so the loop below can find it.
    s.imbue(std::locale::classic());
    // For example, 12.5 gives "12.5" and 12345678 gives "1.234568e+07".
    s.precision(7);
    s << score;
    std::string text = s.str();
    const char point = std::use_facet<std::numpunct<char>>(locale).decimal_point();
    for (char& c : text)
        if (c == '.') c = point;
    return text;
}

const std::locale& DeviceLocale() {
    // The static makes the lookup run once, at the first call, so the warning appears at most
    // once.
    static const std::locale device = [] {
        try {
            return std::locale("");
        } catch (const std::exception&) {
            eng::LogWarning("Analytics: the environment names a locale this system lacks; scores use '.'");
            return std::locale::classic();
        }
    }();
    return device;
}

}  // namespace game::analytics
