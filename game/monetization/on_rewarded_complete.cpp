#include "game/monetization/on_rewarded_complete.h"

#include <array>
#include <string>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "game/progress/player_pref_manager.h"

namespace game {

std::span<const std::string_view> EnumNames(RewardType) {
    // The order must follow the enum's values, since GiveReward uses the value as an index: 1
    // gives "RandomCash". Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 2> names{"DoubleCash", "RandomCash"};
    return names;
}

void OnRewardedComplete::Fields(eng::FieldList& f) {
    f.Message("GiveReward", this, &OnRewardedComplete::GiveReward);
}

void OnRewardedComplete::Awake() {
    eng::ClaimFirstInstance(instance, *this);
}

void OnRewardedComplete::GiveReward() {
    const auto names = EnumNames(rewardType);
    const auto index = static_cast<std::size_t>(rewardType);
    eng::LogInfo(index < names.size() ? std::string(names[index])
                                      : std::to_string(static_cast<int>(rewardType)));
    switch (rewardType) {
        case RewardType::RandomCash: {
            PlayerPrefManager* prefs = PlayerPrefManager::I.get();
            if (prefs == nullptr) {
                eng::LogError("OnRewardedComplete: no progress store; the random cash can't be paid");
                return;
            }
            const int cash = world().rng().Range(kRandomCashMin, kRandomCashMax + 1);
            prefs->SetCash(prefs->Cash() + cash);
            // Storing cash notifies nobody; this redraws whichever header is showing. With none
            // shown, the next header to open reads the stored total.
            prefs->UpdateAllUI();
            return;
        }
        case RewardType::DoubleCash:
            eng::LogInfo("DoubleReward");
            if (DoubleCashEarned.Invoke() == 0)
                eng::LogWarning(
                    "OnRewardedComplete: no mission is running; the double-cash reward pays nothing");
            return;
    }
}

}  // namespace game
