#include "engine/core/rng.h"

#include <cmath>
#include <utility>

#include "engine/core/log.h"

namespace eng {
namespace {

std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// The top 24 bits: exactly as many as a float's mantissa holds, so the conversions are exact.
constexpr int kFloatBits = 24;
std::uint32_t FloatBits(std::uint64_t draw) {
    return static_cast<std::uint32_t>(draw >> (64 - kFloatBits));
}

float SumOfSquares(float x, float y, float z) {
    const float xx = x * x;
    const float yy = y * y;
    const float zz = z * z;
    const float xy = xx + yy;
    return xy + zz;
}

}  // namespace

void Rng::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words in a row, the one state xoshiro cannot leave.
    for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t Rng::Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

float Rng::Value() {
    return static_cast<float>(FloatBits(Next())) * (1.0f / (1u << kFloatBits));
}

float Rng::SignedValue() {
    return Value() * 2.0f - 1.0f;
}  // exact in floats

float Rng::Range(float min, float max) {
    // One draw whatever the bounds, so a degenerate range never shifts the rest of the sequence.
    const float u = static_cast<float>(FloatBits(Next())) / static_cast<float>((1u << kFloatBits) - 1);
    if (!std::isfinite(min) || !std::isfinite(max)) {
        LogWarning("Rng::Range: bounds are not finite, using 0");
        return 0.0f;
    }
    if (max < min) std::swap(min, max);
    if (min == max) return min;
    // Weighted ends rather than min + (max - min) * u, which overflows for the widest ranges.
    // Separate statements so no compiler fuses them into a multiply-add on one platform only.
    const float low = min * (1.0f - u);
    const float high = max * u;
    const float value = low + high;
    return Clamp(value, min, max);
}

int Rng::Range(int min, int max) {
    const std::uint64_t draw = Next();
    if (max <= min) return min;
    // Lemire's multiply-and-reject: unbiased, in 64-bit arithmetic that every target has.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    std::uint64_t product = (draw >> 32) * span;
    const std::uint32_t threshold =
        static_cast<std::uint32_t>(0u - static_cast<std::uint32_t>(span)) % static_cast<std::uint32_t>(span);
    while (static_cast<std::uint32_t>(product) < threshold) product = (Next() >> 32) * span;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

// Coordinates are drawn in separate statements (argument order is unspecified) and squared
// separately (no multiply-add), so the same points are kept on every compiler.
Vec3 Rng::InsideUnitSphere() {
    for (;;) {
        const float x = SignedValue();
        const float y = SignedValue();
        const float z = SignedValue();
        if (SumOfSquares(x, y, z) <= 1.0f) return {x, y, z};
    }
}

Vec2 Rng::InsideUnitCircle() {
    for (;;) {
        const float x = SignedValue();
        const float y = SignedValue();
        if (SumOfSquares(x, y, 0.0f) <= 1.0f) return {x, y};
    }
}

}  // namespace eng
