#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/look_pad.h"
#include "engine/input/touch_button.h"
#include "engine/input/touch_screen.h"
#include "engine/input/virtual_stick.h"
#include "tests/support/controls.h"

namespace {

using eng::TouchShape;
using eng::Vec2;

// A landscape HUD: the stick at the bottom left, fire at the bottom right, the look pad on the
// right half behind fire (added last, so fire wins where they overlap).
struct TouchFixture : ::testing::Test {
    eng::Input input{test::FixtureControls()};
    eng::TouchScreen& screen = input.AddSource<eng::TouchScreen>();
    eng::VirtualStick& stick = screen.Add<eng::VirtualStick>();
    eng::TouchButton& fire = screen.Add<eng::TouchButton>();
    eng::LookPad& look = screen.Add<eng::LookPad>();

    TouchFixture() {
        stick.center = {200, 200};
        stick.radius = 100;
        stick.horizontalAxis = "Horizontal";
        stick.verticalAxis = "Vertical";
        look.xAxis = "Mouse X";
        look.yAxis = "Mouse Y";
        fire.area = TouchShape::Circle({1100, 200}, 80);
        fire.button = "Fire1";
        look.area = TouchShape::Rectangle({640, 0}, {640, 720});
        look.sensitivity = 0.5f;
    }
    void Frame() { input.Publish(1.0f / 60.0f); }
    const eng::InputSet& touch() const { return input.TouchControls(); }
};

TEST_F(TouchFixture, StickAndFireButtonHeldByTwoFingersAtOnce) {
    EXPECT_TRUE(screen.PointerDown(1, {210, 190}));
    // The stick measures from where the finger landed, not from its centre: the offset is (0,
    // 100), which over a radius of 100 gives exactly 1 upward and 0 sideways.
    screen.PointerMove(1, {210, 290});
    EXPECT_TRUE(screen.PointerDown(2, {1100, 210}));
    Frame();
    EXPECT_FLOAT_EQ(touch().GetAxisRaw("Vertical"), 1.0f);
    EXPECT_FLOAT_EQ(touch().GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(touch().GetButtonDown("Fire1"));

    screen.PointerMove(2, {230, 230});  // the fire finger wanders over the stick
    screen.PointerUp(1, {210, 290});
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(touch().GetButton("Fire1")) << "fire stays with its finger until it lifts";
    EXPECT_EQ(touch().GetAxisRaw("Mouse X"), 0.0f) << "the fire finger is not a look drag";
}

TEST_F(TouchFixture, FingerFromTheStickSlidingOverFireDoesNotPressIt) {
    screen.PointerDown(1, {200, 200});
    // This point is on the look pad and the next is on fire as well; neither may take over a
    // finger that the stick already owns.
    screen.PointerMove(1, {700, 200});
    screen.PointerMove(1, {1100, 200});
    Frame();
    EXPECT_FALSE(touch().GetButton("Fire1"));
    EXPECT_FLOAT_EQ(touch().GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_EQ(touch().GetAxisRaw("Mouse X"), 0.0f);
}

TEST_F(TouchFixture, SecondFingerOnABusyStickFallsThroughToWhatIsUnderIt) {
    screen.PointerDown(1, {200, 200});
    // The result tells whether a control took the finger. The stick holds one finger at a time and
    // refuses this one.
    EXPECT_FALSE(screen.PointerDown(2, {220, 200})) << "nothing else lies under the stick";
    screen.PointerMove(2, {200, 500});
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 0.0f) << "the second finger does not steer";
}

TEST_F(TouchFixture, TapShorterThanAFrameStillPressesOnce) {
    screen.PointerDown(3, {1100, 200});
    // The press must be remembered until the next publish, and the release shown one frame later,
    // or the tap would vanish.
    screen.PointerUp(3, {1100, 200});
    Frame();
    EXPECT_TRUE(touch().GetButtonDown("Fire1"));
    Frame();
    EXPECT_TRUE(touch().GetButtonUp("Fire1"));
    Frame();
    EXPECT_FALSE(touch().GetButton("Fire1"));
}

TEST_F(TouchFixture, LookDragIsThatFramesPixelsTimesSensitivityThenZero) {
    screen.PointerDown(4, {800, 400});
    screen.PointerMove(4, {820, 395});
    screen.PointerMove(4, {830, 390});
    Frame();
    // Moves within a frame add up: 30 pixels across times 0.5 is 15, and 10 down gives -5.
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 15.0f);
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse Y"), -5.0f);
    Frame();
    EXPECT_EQ(touch().GetAxis("Mouse X"), 0.0f) << "a finger at rest does not turn the view";
    // Lifting 4 pixels further on counts as a move of its own: 4 * 0.5 = 2.
    screen.PointerUp(4, {834, 390});
    Frame();
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 2.0f) << "the last stretch before lifting counts";
}

struct StickCase {
    const char* name;
    Vec2 offset;
    Vec2 expected;
};

class StickValues : public ::testing::TestWithParam<StickCase> {};

TEST_P(StickValues, OffsetOverRadiusWithDeadZone) {
    eng::VirtualStick stick;
    stick.center = {0, 0};
    stick.radius = 100;
    stick.deadZone = 0.1f;
    // Landing away from the centre shows that only the offset from the first touch matters.
    stick.Down({10, 10});
    stick.Move(Vec2(10, 10) + GetParam().offset);
    EXPECT_NEAR(stick.value().x, GetParam().expected.x, 1e-5f);
    EXPECT_NEAR(stick.value().y, GetParam().expected.y, 1e-5f);
}

// Deflection is rescaled past the dead zone so that it starts from zero there: 55 of 100 pixels
// gives (0.55 - 0.1) / (1 - 0.1) = 0.5. An offset of (6, 6) is about 8.5 pixels long, inside the
// 10 pixel zone.
const StickCase kStickCases[] = {
    {"InsideDeadZoneReadsZero", {6, 6}, {0, 0}},
    {"FullDeflection", {-100, 0}, {-1, 0}},
    {"BeyondTheRimIsClamped", {0, 300}, {0, 1}},
    {"HalfwayPastTheDeadZone", {0, -55}, {0, -0.5f}},
};

INSTANTIATE_TEST_SUITE_P(Table, StickValues, ::testing::ValuesIn(kStickCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
