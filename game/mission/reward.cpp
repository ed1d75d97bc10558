/*
 * Computes in long long and clamps last: 12 kills at rate 10 with base 500 give bonus 120, total
 * 632.
 */
#include "game/mission/reward.h"

#include <algorithm>
#include <climits>

namespace game {

int Saturated(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

Reward ComputeReward(int kills, int bonusRate, int base) {
    const long long n = kills;
    const long long bonus = n * bonusRate;
    return {kills, Saturated(bonus), Saturated(n + bonus + base)};
}

}  // namespace game
