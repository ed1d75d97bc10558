#include "game/mission/reward.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

struct Case {
    const char* name;
    int kills, rate, base;
    game::Reward expected;
};

// The level pay (base 500) and the other modes' (base 100) go through the same formula; a stored
// rate or a kill count a hand-edited file made huge saturates instead of wrapping.
const Case kCases[] = {
    {"NoKillsPaysTheBase", 0, 3, 500, {0, 0, 500}},
    {"KillsWithoutARate", 7, 0, 100, {7, 0, 107}},
    {"LevelOfFiveAtRateTwo", 5, 2, 500, {5, 10, 515}},
    {"NegativeRateTakesBack", 4, -1, 100, {4, -4, 100}},
    {"HugeRateSaturatesTheBonusAndTotal", 1000, INT_MAX, 500, {1000, INT_MAX, INT_MAX}},
    {"HugeNegativeSaturatesBelow", 1000, INT_MIN, 0, {1000, INT_MIN, INT_MIN}},
};

class RewardTable : public ::testing::TestWithParam<Case> {};

TEST_P(RewardTable, KillsPlusBonusPlusBase) {
    const Case& c = GetParam();
    const game::Reward r = game::ComputeReward(c.kills, c.rate, c.base);
    EXPECT_EQ(r.kills, c.expected.kills);
    EXPECT_EQ(r.bonus, c.expected.bonus);
    EXPECT_EQ(r.total, c.expected.total);
}

INSTANTIATE_TEST_SUITE_P(Table, RewardTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
