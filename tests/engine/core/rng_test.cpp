/*
 * Checks a seeded random generator from four sides: equal seeds replay equal sequences, a pinned
 * run matches exact values, bounds hold over thousands of draws, and averages show that points
 * fill a ball or disc evenly. Each test seeds its own generators with fixed numbers, so a failure
 * repeats on the next run and no test depends on another. Within a test the calls share one
 * stream, so their order matters.
 */
#include "engine/core/rng.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "engine/core/log.h"

namespace eng {
namespace {

// Large enough for the statistical limits below: the mean of this many points in a ball typically
// lies about 0.0025 from the centre, a quarter of the 0.01 allowed.
constexpr int kDraws = 100000;

std::vector<float> Values(Rng& rng, int n) {
    std::vector<float> out;
    for (int i = 0; i < n; ++i) out.push_back(rng.Value());
    return out;
}

TEST(Rng, SameSeedGivesSameSequence) {
    Rng a(1234), b(1234), c(1235);
    const std::vector<float> first = Values(a, 64);
    EXPECT_EQ(first, Values(b, 64));
    EXPECT_NE(first, Values(c, 64));
    // Seeding again has to discard whatever state the 64 draws left behind, or the replay would
    // start mid-stream.
    a.Seed(1234);
    EXPECT_EQ(Values(a, 64), first);
}

// Pinned so a change of generator, or a platform that computes differently, shows up here
// rather than as replays and seeded levels that no longer match.
TEST(Rng, SequenceIsPinned) {
    // The calls below continue one stream, so adding, dropping or swapping any of them changes
    // every value pinned after it.
    Rng rng(42);
    const std::vector<float> values = Values(rng, 4);
    std::vector<int> ints;
    for (int i = 0; i < 4; ++i) ints.push_back(rng.Range(0, 1000));
    const float f = rng.Range(-5.0f, 5.0f);
    const Vec3 p = rng.InsideUnitSphere();
    // Exact equality is intended, even for floats: a tolerance would hide a last-bit difference
    // between platforms.
    EXPECT_EQ(values, (std::vector<float>{0.0838629603f, 0.378980219f, 0.680043399f, 0.924692929f}));
    EXPECT_EQ(ints, (std::vector<int>{991, 769, 719, 850}));
    EXPECT_EQ(f, 2.61374426f);
    EXPECT_EQ(p, Vec3(0.166698575f, 0.364905715f, -0.418644547f));
}

TEST(Rng, ValueStaysInHalfOpenUnitRange) {
    Rng rng(7);
    // Started at the opposite ends so that the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < kDraws; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LT(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // An even spread puts about 100 of the 100000 draws in each of these outer thousandths, so a
    // generator that stops short of an end fails.
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(Rng, IntRangeExcludesUpperBoundAndCoversTheRest) {
    struct Case {
        int min, max;
    };
    // {0, 1} can only give 0, {-3, -1} gives -3 or -2, and the last case runs up to the largest
    // int, which itself must not appear.
    const std::vector<Case> cases = {{0, 10}, {-5, 5}, {0, 1}, {-3, -1}, {2147483640, 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Rng rng(99);
        std::set<int> seen;
        for (int i = 0; i < 10000; ++i) {
            const int v = rng.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // Since each draw was already in range, a matching count means no value was missed: -5..5
        // needs 10 distinct ones. Widening to long long keeps the subtraction from overflowing.
        EXPECT_EQ(static_cast<long long>(seen.size()), static_cast<long long>(c.max) - c.min);
    }
}

TEST(Rng, IntRangeEdges) {
    Rng rng(5);
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    bool sawNegative = false, sawPositive = false;
    for (int i = 0; i < 1000; ++i) {
        // Equal or reversed bounds leave nothing to choose from, and the answer is then min: (5,
        // 2) gives 5.
        EXPECT_EQ(rng.Range(3, 3), 3);
        EXPECT_EQ(rng.Range(5, 2), 5);
        EXPECT_EQ(rng.Range(kMax, kMin), kMax);
        // This span is 2^32 - 1, too wide for an int, so a signed max - min would overflow. Seeing
        // both signs shows that the draws reach both halves.
        const int wide = rng.Range(kMin, kMax);
        EXPECT_LT(wide, kMax);
        sawNegative |= wide < 0;
        sawPositive |= wide > 0;
    }
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Rng, FloatRangeIncludesBothEnds) {
    struct Case {
        // lo and hi are the bounds in ascending order, so {3, -2} is expected to cover the same
        // interval as {-2, 3}.
        float min, max, lo, hi;
    };
    // From -kBig to kBig the difference max - min overflows to infinity in float, which the
    // isfinite check would catch in the result.
    constexpr float kBig = std::numeric_limits<float>::max();
    const std::vector<Case> cases = {
        {-2, 3, -2, 3},         {3, -2, -2, 3}, {1.5f, 1.5f, 1.5f, 1.5f}, {-kBig, kBig, -kBig, kBig},
        {0, 1e-30f, 0, 1e-30f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        Rng rng(11);
        for (int i = 0; i < 10000; ++i) {
            const float v = rng.Range(c.min, c.max);
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
}

TEST(Rng, NonFiniteFloatBoundsAreLoggedAndGiveZero) {
    LogCapture log;
    Rng rng(3);
    EXPECT_EQ(rng.Range(0.0f, std::numeric_limits<float>::infinity()), 0.0f);
    EXPECT_EQ(rng.Range(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.0f);
    EXPECT_EQ(log.Count("Rng::Range: bounds are not finite"), 2);
}

TEST(Rng, EveryDrawConsumesTheSameWhateverTheBounds) {
    // Both generators make one int and one float draw with different bounds. Their next values
    // agree only if an empty range such as (1, 1) still advances the stream, so tuning a range
    // does not shift later draws.
    Rng a(8), b(8);
    a.Range(1, 1);
    a.Range(2.0f, 2.0f);
    b.Range(0, 100);
    b.Range(0.0f, 1.0f);
    EXPECT_EQ(a.Value(), b.Value());
}

TEST(Rng, InsideUnitSphereIsUniformInTheBall) {
    Rng rng(2024);
    Vec3 sum(0.0f);
    double sumSquares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const Vec3 p = rng.InsideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0f);
        sum += p;
        sumSquares += glm::dot(p, p);
    }
    // A mean near zero rules out a lean to one side but not crowding at the centre. The squared
    // length catches that: a radius drawn evenly from 0 to 1 would average 1/3 instead of 3/5.
    const Vec3 mean = sum / float(kDraws);
    EXPECT_LT(glm::length(mean), 0.01f);
    EXPECT_NEAR(sumSquares / kDraws, 3.0 / 5.0, 0.01);  // uniform in a ball: mean r^2 is 3/5
}

TEST(Rng, InsideUnitCircleIsUniformInTheDisc) {
    Rng rng(2025);
    Vec2 sum(0.0f);
    double sumSquares = 0.0;
    for (int i = 0; i < kDraws; ++i) {
        const Vec2 p = rng.InsideUnitCircle();
        ASSERT_LE(glm::length(p), 1.0f);
        sum += p;
        sumSquares += glm::dot(p, p);
    }
    EXPECT_LT(glm::length(sum / float(kDraws)), 0.01f);
    EXPECT_NEAR(sumSquares / kDraws, 0.5, 0.01);  // uniform in a disc: mean r^2 is 1/2
}

}  // namespace
}  // namespace eng
