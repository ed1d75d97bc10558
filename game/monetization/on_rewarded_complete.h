#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

enum class RewardType : std::int32_t { DoubleCash = 0, RandomCash = 1 };
std::span<const std::string_view> EnumNames(RewardType);

// Grants the reward of a watched rewarded advertisement: random cash in the menus or the doubled
// mission reward in the result dialogs. Screens set rewardType before asking for the video. The
// first handler wins; a later copy removes its own object.
class OnRewardedComplete : public eng::Component {
  public:
    static inline eng::Ref<OnRewardedComplete> instance;
    static inline RewardType rewardType = RewardType::DoubleCash;  // not reset after a grant

    static constexpr int kRandomCashMin = 50;  // cash, inclusive
    static constexpr int kRandomCashMax = 99;  // cash, inclusive

    // A completed double-cash video; the running mission pays its result again.
    static inline eng::Event<> DoubleCashEarned;

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    void GiveReward();
};

}  // namespace game
