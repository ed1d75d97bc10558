/*
 * Pins down the conventions and edge cases of the math library: rotation order and Euler angles,
 * rotations built from directions, interpolation, scalar helpers, damping and rounding. Most tests
 * walk a table of inputs and expected results, and the helpers at the top compare vectors,
 * rotations and angles with a tolerance. Rotations are compared by the turn between them, because
 * different quaternions or Euler triples can describe the same one. Degenerate inputs such as zero
 * vectors, NaN and infinity appear throughout, since callers depend on a defined result for them.
 */
#include "engine/math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace eng {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Compares each component by itself, so a failure shows which one is off.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

bool IsUnit(Quat q) {
    return std::abs(glm::length(q) - 1.0f) < 1e-5f;
}

// Two quaternions for the same rotation may differ in sign, so compare what they do.
void ExpectSameRotation(Quat actual, Quat expected, float toleranceDegrees = 1e-3f) {
    // A fatal failure here returns only from this helper; the calling test carries on.
    ASSERT_TRUE(IsUnit(actual)) << glm::length(actual);
    EXPECT_LT(Angle(actual, expected), toleranceDegrees);
}

// Measures across the wrap, so 359.999 and 0 differ by 0.001 and not by almost a full turn.
float AngleDifference(float a, float b) {
    return std::abs(DeltaAngle(a, b));
}

// --- Conventions ---

TEST(MathConventions, EulerAppliesZThenXThenY) {
    struct Case {
        Vec3 euler, input, expected;
    };
    // The quarter turns land on whole axes, which makes the order visible. With {90, 90, 0},
    // applying Y first would send forward to +X, where pitching about X could no longer move it.
    const std::vector<Case> cases = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right turns forward to +X
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // positive pitch looks down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // X before Y: pitched down, the yaw cannot move it
        {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},   // Z before Y: rolled up, the yaw cannot move it
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},   // Z before X
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        ExpectNear(Euler(c.euler) * c.input, c.expected);
    }
}

TEST(MathConventions, RightIsForwardTurnedAQuarterClockwise) {
    for (float yaw : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, 333.0f}) {
        SCOPED_TRACE(yaw);
        const Quat q = Euler({0, yaw, 0});
        const Vec3 f = Forward(q);
        // At a yaw of 90, forward is (1, 0, 0) and right is (0, 0, -1), which is the swap of x and
        // z with one sign changed that this formula describes.
        ExpectNear(Right(q), {f.z, 0, -f.x});
        ExpectNear(Up(q), {0, 1, 0});
    }
    ExpectNear(-Right(Quat(1, 0, 0, 0)), {-1, 0, 0});  // world left
}

TEST(MathConventions, ParentTimesLocalAppliesLocalFirst) {
    const Quat parent = Euler({0, 90, 0});
    const Quat local = Euler({90, 0, 0});
    ExpectNear(Forward(parent * local), {0, -1, 0});  // pitched down in the parent, then turned
    // The other way round: turned to +X first, and pitching about X then leaves it there.
    ExpectNear(Forward(local * parent), {1, 0, 0});
}

// --- Euler angles ---

TEST(MathEuler, ReadsBackInRangeAndEquivalent) {
    struct Case {
        Vec3 in, out;
    };
    // At the lock, yaw and roll turn about the same line, so only their combination can be read
    // back, with roll reported as 0: looking down, 30 - 20 = 10; looking up, 30 + 20 = 50. A pitch
    // of 120 reads as 180 - 120 = 60 with yaw and roll each half a turn on.
    const std::vector<Case> cases = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, -20, -30}, {350, 340, 330}},
        {{370, 720, -360}, {10, 0, 0}},
        {{120, 0, 0}, {60, 180, 180}},  // pitch past vertical reads as turned round and upside down
        {{0, 359.5f, 0}, {0, 359.5f, 0}},
        {{89.9f, 45, 10}, {89.9f, 45, 10}},  // close to the lock, still exact
        {{90, 30, 20}, {90, 10, 0}},         // locked looking down: roll folds into yaw
        {{-90, 30, 20}, {270, 50, 0}},       // locked looking up: the other way round
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
        const Vec3 out = EulerAngles(Euler(c.in));
        EXPECT_LT(AngleDifference(out.x, c.out.x), 2e-3f) << out.x;
        EXPECT_LT(AngleDifference(out.y, c.out.y), 2e-3f) << out.y;
        EXPECT_LT(AngleDifference(out.z, c.out.z), 2e-3f) << out.z;
        // The angles may come back different from those put in, but they must rebuild the same
        // rotation.
        ExpectSameRotation(Euler(out), Euler(c.in));
    }
}

TEST(MathEuler, RoundTripsOverAGridThroughTheLock) {
    // Steps of 7.5 hit -90 and 90 exactly, and the nudges below probe just to either side of the
    // lock, where the extraction is most delicate.
    for (float x = -180.0f; x <= 180.0f; x += 7.5f) {
        for (float y = -180.0f; y <= 180.0f; y += 45.0f) {
            for (float z = -180.0f; z <= 180.0f; z += 45.0f) {
                for (float nudge : {0.0f, 1e-4f, -1e-4f}) {
                    const Quat q = Euler({x + nudge, y, z});
                    const Vec3 e = EulerAngles(q);
                    for (float a : {e.x, e.y, e.z}) {
                        ASSERT_GE(a, 0.0f);
                        ASSERT_LT(a, 360.0f);
                    }
                    // Compares rotations and not the triples, since many grid points have more
                    // than one valid triple.
                    ASSERT_LT(Angle(Euler(e), q), 2e-3f) << x + nudge << "," << y << "," << z;
                }
            }
        }
    }
}

TEST(MathEuler, ValuesJustBelowZeroReadAsZeroNotThreeSixty) {
    // Adding 360 to -1e-6 rounds to exactly 360 in a float, because neighbouring floats are about
    // 3e-5 apart there. That would break the half-open range, so such values have to become 0.
    const Vec3 e = EulerAngles(Euler({-1e-6f, -1e-6f, -1e-6f}));
    for (float a : {e.x, e.y, e.z}) EXPECT_TRUE(a < 360.0f && a >= 0.0f) << a;
}

TEST(MathEuler, DegenerateQuaternionReadsAsZero) {
    // A zero quaternion has no direction to normalise and must not turn into NaN.
    ExpectNear(EulerAngles(Quat(0, 0, 0, 0)), {0, 0, 0});
    ExpectNear(EulerAngles(Quat(2, 0, 0, 0)), {0, 0, 0});  // not unit: normalised first
}

// --- Rotations from directions ---

TEST(MathRotation, AngleAxisIgnoresAxisLengthAndZeroAxisIsIdentity) {
    ExpectSameRotation(AngleAxis(90, {0, 5, 0}), Euler({0, 90, 0}));
    // A zero axis cannot be normalised, so the result is no rotation at all.
    ExpectSameRotation(AngleAxis(90, {0, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(MathRotation, LookRotationFacesForwardWithUpClosest) {
    struct Case {
        Vec3 forward, up;
    };
    // Several rows have no usable up: it is parallel to forward, or zero. Some perpendicular must
    // then be picked, and forward still has to come out exact.
    const std::vector<Case> cases = {
        {{0, 0, 1}, {0, 1, 0}},     {{1, 0, 0}, {0, 1, 0}}, {{0, 0, -3}, {0, 1, 0}}, {{1, 1, 1}, {0, 1, 0}},
        {{0, -1, 0.2f}, {0, 1, 0}}, {{1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 1, 0}},  {{0, -2, 0}, {0, 1, 0}},
        {{0, 0, -1}, {0, 0, 1}},    {{1, 2, 3}, {0, 0, 0}},  // no up at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "forward " << c.forward.x << "," << c.forward.y << "," << c.forward.z);
        const Quat q = LookRotation(c.forward, c.up);
        ASSERT_TRUE(IsUnit(q));
        ExpectNear(Forward(q), glm::normalize(c.forward));
        // Removes the part of up that lies along forward, leaving the closest direction the
        // rotated up can reach. When almost nothing is left, the roll is arbitrary and is not
        // checked.
        const Vec3 upOnPlane = c.up - glm::dot(c.up, Forward(q)) * Forward(q);
        if (glm::length(upOnPlane) > 1e-3f) ExpectNear(Up(q), glm::normalize(upOnPlane));
    }
}

TEST(MathRotation, LookRotationOfAForwardGivesBackPitchAndYaw) {
    const Quat q = Euler({25, 140, 0});
    // This round trip works because the roll is zero; a forward vector alone carries no roll.
    ExpectSameRotation(LookRotation(Forward(q)), q);
    ExpectSameRotation(LookRotation({0, 0, 0}), Quat(1, 0, 0, 0));
}

TEST(MathRotation, FromToRotationTakesFromOntoTo) {
    struct Case {
        Vec3 from, to;
    };
    // For opposite vectors the cross product is zero and gives no axis, so one has to be chosen.
    // The nearly opposite row has a tiny cross product and tests the precision of that
    // neighbourhood.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {0, 1, 0}},      {{0, 0, 1}, {0, 0, 1}},  {{0, 0, 1}, {0, 0, -1}},
        {{1, 0, 0}, {-1, 0, 0}},     {{0, 1, 0}, {0, -1, 0}}, {{2, 3, -1}, {-4, 0.5f, 7}},
        {{1, 0, 0}, {-1, 1e-4f, 0}},  // nearly opposite
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
        const Quat q = FromToRotation(c.from, c.to);
        ASSERT_TRUE(IsUnit(q));
        ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to), 1e-4f);
    }
    // The row in the table accepts any axis for this half turn; here it is fixed as the vertical
    // one.
    ExpectSameRotation(FromToRotation({0, 0, 1}, {0, 0, -1}), Euler({0, 180, 0}));
    ExpectSameRotation(FromToRotation({0, 0, 0}, {1, 0, 0}), Quat(1, 0, 0, 0));
}

// --- Angles between and towards ---

TEST(MathRotation, AngleIsTheTurnBetweenInDegrees) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    const Quat turned = AngleAxis(30, {0, 1, 0});
    // The 0.01 degree row guards precision. The dot product of those quaternions rounds to 1 in a
    // float, so an angle taken from its arc cosine would read 0.
    const std::vector<Case> cases = {
        {Quat(1, 0, 0, 0), turned, 30},
        {turned, Quat(1, 0, 0, 0), 30},
        {turned, -turned, 0},  // same rotation, other sign
        {Quat(1, 0, 0, 0), AngleAxis(0.01f, {1, 0, 0}), 0.01f},
        {Quat(1, 0, 0, 0), AngleAxis(180, {0, 0, 1}), 180},
        {Euler({0, 10, 0}), Euler({0, 350, 0}), 20},
    };
    for (const auto& c : cases) EXPECT_NEAR(Angle(c.a, c.b), c.degrees, 1e-3f);
}

TEST(MathRotation, RotateTowardsStepsAndLandsExactly) {
    const Quat from(1, 0, 0, 0);
    const Quat to = AngleAxis(90, {0, 1, 0});
    const Quat step = RotateTowards(from, to, 30);
    EXPECT_NEAR(Angle(from, step), 30, 1e-3f);
    EXPECT_NEAR(Angle(step, to), 60, 1e-3f);
    // A step larger than the 90 degrees left returns the target itself, so exact equality holds
    // and a caller can test for arrival.
    EXPECT_EQ(RotateTowards(from, to, 90.5f), to);
    EXPECT_EQ(RotateTowards(to, to, 10), to);
}

// --- Interpolation ---

TEST(MathInterpolation, SlerpAndLerpClampTAndTakeTheShortPath) {
    const Quat a(1, 0, 0, 0);
    const Quat b = AngleAxis(90, {0, 1, 0});
    // Lerp is overloaded, so the cast selects the quaternion version; Slerp's address then has the
    // same type.
    for (auto interpolate : {&Slerp, static_cast<Quat (*)(Quat, Quat, float)>(&Lerp)}) {
        ExpectSameRotation(interpolate(a, b, 0.5f), AngleAxis(45, {0, 1, 0}));
        // -b is the same rotation as b, but blending towards it unchanged would go the long way
        // round. Its sign has to be flipped first.
        ExpectSameRotation(interpolate(a, -b, 0.5f), AngleAxis(45, {0, 1, 0}));
        ExpectSameRotation(interpolate(a, b, -1), a);
        ExpectSameRotation(interpolate(a, b, 2), b);
        ExpectSameRotation(interpolate(b, b, 0.3f), b);  // identical ends: no division by zero
    }
    // Halfway, linear and spherical blends agree. At a quarter, a normalised linear blend gives
    // about 21.6 degrees, so only Slerp is held to 22.5.
    ExpectSameRotation(Slerp(a, b, 0.25f), AngleAxis(22.5f, {0, 1, 0}));
}

TEST(MathInterpolation, SlerpUnclampedExtrapolates) {
    const Quat b = AngleAxis(40, {1, 0, 0});
    // Twice 40 degrees is 80, and -0.5 turns 20 degrees backwards.
    ExpectSameRotation(SlerpUnclamped(Quat(1, 0, 0, 0), b, 2), AngleAxis(80, {1, 0, 0}));
    ExpectSameRotation(SlerpUnclamped(Quat(1, 0, 0, 0), b, -0.5f), AngleAxis(-20, {1, 0, 0}));
}

// --- Scalars ---

TEST(MathScalar, ClampTable) {
    struct Case {
        float v, lo, hi, expected;
    };
    // The last two rows pass the bounds in reverse; the range is the same either way.
    for (const Case& c :
         std::vector<Case>{{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {5, 10, 0, 5}, {-5, 10, 0, 0}})
        EXPECT_EQ(Clamp(c.v, c.lo, c.hi), c.expected) << c.v << " in " << c.lo << ".." << c.hi;
    EXPECT_EQ(Clamp(7, 0, 5), 5);
    EXPECT_EQ(Clamp(-7, 5, 0), 0);  // swapped bounds
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
}

TEST(MathScalar, LerpClampsButUnclampedDoesNot) {
    EXPECT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    EXPECT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 0.5f), {1, 2, 3});
    ExpectNear(Lerp(Vec3(0), Vec3(2, 4, 6), 3.0f), {2, 4, 6});
}

TEST(MathScalar, DeltaAngleIsInHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The range is -180 exclusive to 180 inclusive, so a half turn reads as +180 whichever way it
    // was asked for: both 0 to 180 and 0 to -180 give 180.
    const std::vector<Case> cases = {
        {0, 180, 180}, {0, -180, 180}, {0, 190, -170}, {10, 350, -20},      {350, 10, 20},
        {720, 0, 0},   {0, 540, 180},  {-90, 90, 180}, {0, 179.9f, 179.9f}, {0, -179.9f, -179.9f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(DeltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << "->" << c.target;
}

TEST(MathScalar, LerpAngleGoesTheShortWayAndDoesNotWrap) {
    struct Case {
        float a, b, t, expected;
    };
    // The result is the start plus a share of the shortest difference, left unwrapped: from 350 to
    // 10 the difference is +20, so halfway is 360, not 0. From 720 to 0 there is no difference,
    // and 720 stays.
    const std::vector<Case> cases = {
        {350, 10, 0.5f, 360}, {10, 350, 0.5f, 0}, {0, 270, 0.5f, -45}, {0, 90, 2, 90}, {720, 0, 1, 720},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(LerpAngle(c.a, c.b, c.t), c.expected, 1e-4f) << c.a << "->" << c.b;
}

TEST(MathScalar, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // A tiny negative such as -1e-7 would round up to the length itself once the length is added,
    // so it has to read as 0. A zero or negative length gives 0, and NaN passes through.
    const std::vector<Case> cases = {
        {370, 360, 10},  {-10, 360, 350}, {360, 360, 0}, {0, 360, 0},       {-1e-7f, 360, 0},
        {7.5f, 2.5f, 0}, {5, 0, 0},       {5, -3, 0},    {kNaN, 360, kNaN},
    };
    for (const auto& c : cases) {
        const float r = Repeat(c.t, c.length);
        if (std::isnan(c.expected)) {
            EXPECT_TRUE(std::isnan(r));
        } else {
            EXPECT_NEAR(r, c.expected, 1e-4f) << c.t << " mod " << c.length;
            // The loose comparison above would accept a result equal to the length, so the open
            // upper end is checked separately.
            EXPECT_TRUE(c.length <= 0 || r < c.length);
        }
    }
}

TEST(MathScalar, MoveTowardsStopsOnTarget) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // A step that would pass the target stops on it. A negative step moves away from the target,
    // as the last row shows: from 0, away from 10, to -2.
    for (const Case& c :
         std::vector<Case>{{0, 10, 3, 3}, {0, -10, 3, -3}, {0, 2, 3, 2}, {5, 5, 1, 5}, {0, 10, -2, -2}})
        EXPECT_EQ(MoveTowards(c.current, c.target, c.maxDelta), c.expected);
    // The distance is 5, so a step of 2.5 covers half of each component.
    ExpectNear(MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f), {1.5f, 2, 0});
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    // Start and target coincide, so there is no direction to divide out and the result must still
    // be finite.
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
}

TEST(MathScalar, ApproximatelyIsRelativeWithAFloorNearZero) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Approximately(0.0f, 5e-7f));
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    // The tolerance grows with the values: at a million, 0.5 still counts as equal and 2 does not.
    // Near zero a fixed floor takes over, since a purely relative tolerance would shrink to
    // nothing.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Approximately(1e6f, 1e6f + 2.0f));
    EXPECT_FALSE(Approximately(kNaN, kNaN));
}

TEST(MathScalar, DistanceAndClampMagnitude) {
    EXPECT_FLOAT_EQ(Distance({1, 1, 1}, {4, 5, 1}), 5.0f);
    ExpectNear(ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0});
    EXPECT_EQ(ClampMagnitude({3, 4, 0}, 10), Vec3(3, 4, 0));
    // A negative limit acts as zero and does not flip the vector.
    EXPECT_EQ(ClampMagnitude({3, 4, 0}, -1), Vec3(0));
    EXPECT_EQ(ClampMagnitude(Vec3(0), 0), Vec3(0));
}

// --- SmoothDamp ---

float Simulate(float start, float target, float smoothTime, float frameRate, float seconds, float& velocity) {
    float x = start;
    const int frames = static_cast<int>(std::lround(seconds * frameRate));
    for (int i = 0; i < frames; ++i) x = SmoothDamp(x, target, velocity, smoothTime, 1.0f / frameRate);
    return x;
}

TEST(MathSmoothDamp, ApproachesWithoutOvershootAndSettles) {
    float x = 0.0f, velocity = 0.0f, previous = 0.0f;
    for (int i = 0; i < 600; ++i) {
        x = SmoothDamp(x, 10.0f, velocity, 0.3f, 1.0f / 60.0f);
        // Rising steadily and staying at or below the target together exclude both overshoot and
        // oscillation.
        ASSERT_GE(x, previous);
        ASSERT_LE(x, 10.0f);
        previous = x;
    }
    EXPECT_NEAR(x, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathSmoothDamp, BarelyDependsOnFrameRate) {
    float v30 = 0.0f, v144 = 0.0f;
    const float at30 = Simulate(0, 10, 0.5f, 30, 0.5f, v30);
    const float at144 = Simulate(0, 10, 0.5f, 144, 0.5f, v144);
    // The same half second is cut into 15 steps in one run and 72 in the other.
    EXPECT_NEAR(at30, at144, 0.05f);
    EXPECT_GT(at30, 5.0f);  // most of the way in smoothTime
}

TEST(MathSmoothDamp, TinyOrBadStepsStayFinite) {
    // Deriving a velocity by dividing by the step would give infinity or NaN for several of these.
    // The position must stay put and the velocity finite, because a bad value would be fed into
    // each later frame.
    for (float dt : {1e-9f, 1e-7f, 0.0f, -0.016f, kNaN}) {
        SCOPED_TRACE(dt);
        float velocity = 3.0f;
        const float x = SmoothDamp(1.0f, 1.0f + 1e-6f, velocity, 0.2f, dt);
        EXPECT_TRUE(std::isfinite(x));
        EXPECT_TRUE(std::isfinite(velocity));
        EXPECT_NEAR(x, 1.0f, 1e-5f);
    }
    float velocity = 0.0f;
    EXPECT_NEAR(SmoothDamp(2.0f, 8.0f, velocity, 0.0f, 0.016f), 8.0f,
                1e-3f);  // zero smoothTime all but snaps
}

TEST(MathSmoothDamp, MaxSpeedCapsTheApproach) {
    float velocity = 0.0f;
    const float x = Simulate(0, 1000, 0.1f, 60, 1.0f, velocity);
    float capped = 0.0f;
    velocity = 0.0f;
    for (int i = 0; i < 60; ++i) {
        capped = SmoothDamp(capped, 1000, velocity, 0.1f, 1.0f / 60.0f, 50.0f);
        // The stored velocity is held to the cap in each frame, with one percent of slack for
        // rounding.
        ASSERT_LE(std::abs(velocity), 50.0f * 1.01f);
    }
    EXPECT_GT(x, 900.0f);
    // At 50 units per second, one second covers about 50 units, while the uncapped run is past
    // 900.
    EXPECT_LT(capped, 60.0f);
}

// --- Rounding the game names ---

TEST(MathRounding, RoundToIntHalvesToEven) {
    struct Case {
        float v;
        int expected;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The literal 16777217 is
    // already 16777216 as a float. Values beyond the int range saturate and NaN gives 0, as a
    // plain cast of either is undefined behaviour.
    const std::vector<Case> cases = {
        {2.5f, 2},
        {3.5f, 4},
        {-2.5f, -2},
        {-3.5f, -4},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {2.4999f, 2},
        {2.5001f, 3},
        {-2.6f, -3},
        {0.0f, 0},
        {-0.0f, 0},
        {8388607.5f, 8388608},
        {16777217.0f, 16777216},
        {1e10f, std::numeric_limits<int>::max()},
        {-1e10f, std::numeric_limits<int>::min()},
        {kInf, std::numeric_limits<int>::max()},
        {-kInf, std::numeric_limits<int>::min()},
        {kNaN, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.v), c.expected) << c.v;
}

TEST(MathRounding, FormatTwoDigitsPadsAfterTheSign) {
    struct Case {
        int value;
        const char* expected;
    };
    // The sign does not count towards the two digits, so -7 becomes "-07", and longer numbers are
    // not cut. The smallest int needs care because its negation does not fit in an int.
    const std::vector<Case> cases = {
        {0, "00"},
        {7, "07"},
        {12, "12"},
        {99, "99"},
        {123, "123"},
        {-7, "-07"},
        {-12, "-12"},
        {-123, "-123"},
        {std::numeric_limits<int>::max(), "2147483647"},
        {std::numeric_limits<int>::min(), "-2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTwoDigits(c.value), c.expected);
}

TEST(MathRounding, FormatTwoDigitsOfFloatRoundsHalfToEvenFirst) {
    struct Case {
        float value;
        const char* expected;
    };
    // Rounding comes before formatting, so 99.5 grows to three digits and 58.5 drops to the even
    // 58. -0.5 rounds to zero and loses its sign, giving "00" and not "-00".
    const std::vector<Case> cases = {
        {59.5f, "60"},  {58.5f, "58"}, {4.5f, "04"},   {5.5f, "06"},   {0.4f, "00"}, {9.6f, "10"},
        {99.5f, "100"}, {-0.5f, "00"}, {-4.5f, "-04"}, {-7.6f, "-08"}, {kNaN, "00"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatTwoDigits(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace eng
