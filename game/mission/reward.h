#pragma once

namespace game {

// What a finished run pays: every kill, a bonus per kill at the current rate, and the mode's base
// amount. The figures saturate at the int range: stored cash may be anything a hand-edited file
// held, and a sum must never wrap round into a negative balance.
struct Reward {
    int kills = 0;  // the dialogs' kill figure
    int bonus = 0;  // kills times the rate
    int total = 0;  // kills + bonus + base
};

Reward ComputeReward(int kills, int bonusRate, int base);

// value held to the int range.
int Saturated(long long value);

}  // namespace game
