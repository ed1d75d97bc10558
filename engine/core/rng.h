#pragma once

#include <cstdint>

#include "engine/math/math.h"

namespace eng {

// Seeded random numbers (the --seed option). The generator (xoshiro256**, seeded through
// splitmix64) and every conversion are written out here, so one seed replays the same game on
// every platform and standard library.
class Rng {
  public:
    explicit Rng(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // In [0, 1); never 1.
    float Value();
    // In [min, max], both ends included; swapped bounds are put in order. Non-finite bounds are
    // logged and give 0.
    float Range(float min, float max);
    // In [min, max), the upper bound excluded; an empty range (max <= min) gives min.
    int Range(int min, int max);
    // Uniform in the unit ball / disc.
    Vec3 InsideUnitSphere();
    Vec2 InsideUnitCircle();

  private:
    std::uint64_t Next();
    float SignedValue();  // in [-1, 1)

    std::uint64_t state_[4];
};

}  // namespace eng
