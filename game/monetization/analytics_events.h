#pragma once

#include <locale>
#include <optional>
#include <string>

#include "engine/services/analytics.h"

namespace eng {
class World;
}

namespace game {

// The pieces of the analytics vocabulary that RemoteValues and AdsManager share. Every call sends
// exactly one event to the world's analytics service (none when the world has no services).
namespace analytics {

void Send(eng::World& world, const eng::AnalyticsEvent& event);
void Design(eng::World& world, std::string name);
// A progression event with text 1 and, when given, an integer score.
void Progression(eng::World& world, eng::ProgressionStatus status, std::string text1,
                 std::optional<float> score = std::nullopt);
// A progression event whose second text is the score in general form (task operations).
void ProgressionWithText(eng::World& world, eng::ProgressionStatus status, std::string text1, float score);
void Resource(eng::World& world, bool isAdd, float amount, std::string itemType);
void Reward(eng::World& world, float amount, std::string rewardType);
void ShopPurchase(eng::World& world, int price, std::string itemId, std::string itemName);

// A float score as an integer: toward zero; NaN gives 0 and values beyond int stop at its ends.
int ScoreOf(float score);
// Up to 7 significant digits in general form, with the locale's decimal separator ("12.5", "3").
std::string ScoreText(float score, const std::locale& locale);
// The device's locale, or the classic one when the environment names none that exists.
const std::locale& DeviceLocale();

}  // namespace analytics
}  // namespace game
