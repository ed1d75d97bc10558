#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/input/keyboard_mouse.h"
#include "engine/input/scripted_input.h"
#include "tests/support/controls.h"
#include "tests/support/probe.h"

namespace {

using eng::Input;
using eng::ScriptedInput;

// The input service must outlive the world that holds its frame system.
struct InputFixture : ::testing::Test {
    Input input{test::FixtureControls()};
    eng::World world;
    ScriptedInput& script = input.AddSource<ScriptedInput>();

    InputFixture() { input.Install(world); }
    const eng::InputSet& touch() const { return input.TouchControls(); }
};

// Per frame, the script's calls before the frame ("hold release" = both in that order), and what
// the game reads of "Fire1" during it: held, down, up as "HDU" with '-' for false.
struct EdgeCase {
    const char* name;
    std::vector<std::string> actions;
    std::vector<std::string> reads;
};

class ButtonEdges : public InputFixture, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ButtonEdges, DownAndUpLastExactlyOneFrame) {
    std::vector<std::string> reads;
    for (const std::string& frame : GetParam().actions) {
        std::istringstream words(frame);
        for (std::string w; words >> w;) {
            if (w == "hold") script.Hold("Fire1");
            if (w == "release") script.Release("Fire1");
            if (w == "tap") script.Tap("Fire1");
        }
        // Each entry is one frame, even when it holds no words, so reads stay aligned with
        // actions.
        world.Step(test::kFrame);
        std::string r = "---";
        if (touch().GetButton("Fire1")) r[0] = 'H';
        if (touch().GetButtonDown("Fire1")) r[1] = 'D';
        if (touch().GetButtonUp("Fire1")) r[2] = 'U';
        reads.push_back(r);
    }
    EXPECT_EQ(reads, GetParam().reads);
}

// Changes that arrive within one frame are queued and played back one per frame, so that none is
// lost. Two taps in one frame are four changes and take four frames to read: down, up, down, up.
const EdgeCase kEdgeCases[] = {
    {"HoldThenRelease", {"hold", "", "", "release", ""}, {"HD-", "H--", "H--", "--U", "---"}},
    {"HoldingAgainMakesNoSecondEdge", {"hold", "hold", ""}, {"HD-", "H--", "H--"}},
    {"TapGivesDownThenUpOnTheNextFrame", {"tap", "", ""}, {"HD-", "--U", "---"}},
    {"PressAndReleaseInsideOneFrame", {"hold release", ""}, {"HD-", "--U"}},
    {"TwoTapsInsideOneFramePlayBackAsTwoPresses", {"tap tap", "", "", ""}, {"HD-", "--U", "HD-", "--U"}},
    {"ReleaseAndPressAgainInsideOneFrame", {"hold", "release hold", "", ""}, {"HD-", "--U", "HD-", "H--"}},
};

INSTANTIATE_TEST_SUITE_P(Table, ButtonEdges, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputFixture, SmoothedAxisReachesTheRawValueAndGravityReturnsItToZero) {
    script.SetAxis("Horizontal", 1.0f);
    world.Step(test::kFrame);
    EXPECT_EQ(touch().GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(touch().GetAxis("Horizontal"), 3.0f / 60.0f, 1e-5f) << "sensitivity 3 per second";
    // At 3 / 60 = 0.05 per frame the axis needs 20 frames to reach 1; one has already run.
    test::StepFrames(world, 19);
    EXPECT_FLOAT_EQ(touch().GetAxis("Horizontal"), 1.0f);
    test::StepFrames(world, 5);
    EXPECT_FLOAT_EQ(touch().GetAxis("Horizontal"), 1.0f) << "stays at the raw value";

    script.SetAxis("Horizontal", 0.0f);
    world.Step(test::kFrame);
    EXPECT_EQ(touch().GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_GT(touch().GetAxis("Horizontal"), 0.9f);
    // The fall ends at exactly zero within 20 frames and does not swing past it.
    test::StepFrames(world, 19);
    EXPECT_EQ(touch().GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputFixture, ReversingTheStickSnapsThroughZero) {
    script.SetAxis("Vertical", 1.0f);
    // More than the 20 frames needed, so the axis is at full deflection before it reverses.
    test::StepFrames(world, 30);
    script.SetAxis("Vertical", -1.0f);
    world.Step(test::kFrame);
    // The old value is dropped to zero before the first step of 0.05 the other way. Without that
    // snap the axis would still read about 0.95 here.
    EXPECT_NEAR(touch().GetAxis("Vertical"), -3.0f / 60.0f, 1e-5f);
}

TEST_F(InputFixture, SticksStillEaseWhileTheGameIsPaused) {
    // Smoothing has to run on unscaled time: with the scaled step of zero the axis would stay at
    // rest and the stick would be dead in a paused game.
    world.clock().SetTimeScale(0.0f);
    script.SetAxis("Vertical", 1.0f);
    test::StepFrames(world, 20);
    EXPECT_FLOAT_EQ(touch().GetAxis("Vertical"), 1.0f);
}

TEST_F(InputFixture, LookAxesAreRawDeltas) {
    script.SetAxis("Mouse X", 7.5f);
    world.Step(test::kFrame);
    // The value is above 1 and arrives whole in the first frame, so look axes are neither clamped
    // nor smoothed.
    EXPECT_EQ(touch().GetAxis("Mouse X"), 7.5f);
    EXPECT_EQ(touch().GetAxisRaw("Mouse X"), 7.5f);
}

TEST_F(InputFixture, SourcesCombineButtonsHeldByEitherAndTheLargerAxis) {
    auto& keys = input.AddSource<eng::KeyboardMouse>();
    keys.Bind(input.settings());
    script.Hold("Fire1");
    keys.MouseButtonDown(eng::MouseButton::Left);
    script.SetAxis("Horizontal", -0.4f);
    keys.KeyDown(eng::Key::D);
    world.Step(test::kFrame);
    script.Release("Fire1");
    world.Step(test::kFrame);
    EXPECT_TRUE(touch().GetButton("Fire1"));
    EXPECT_FALSE(touch().GetButtonUp("Fire1")) << "the mouse still holds it";
    EXPECT_EQ(touch().GetAxisRaw("Horizontal"), 1.0f);
    keys.KeyUp(eng::Key::D);
    world.Step(test::kFrame);
    EXPECT_EQ(touch().GetAxisRaw("Horizontal"), -0.4f) << "a key at rest does not cancel the script";
}

TEST_F(InputFixture, VirtualInputIsItsOwnSet) {
    script.Hold("Reload");
    world.Step(test::kFrame);
    // The script names only the button; it reaches whichever set has that name.
    EXPECT_TRUE(input.VirtualInput().GetButtonDown("Reload"));
    eng::LogCapture log;
    EXPECT_FALSE(touch().GetButton("Reload"));
    EXPECT_TRUE(log.Contains("TouchControls has no axis or button named 'Reload'"));
}

TEST_F(InputFixture, UnknownNamesReadZeroAndLogOncePerName) {
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        world.Step(test::kFrame);
        EXPECT_FALSE(touch().GetButtonDown("Fire2"));
        EXPECT_EQ(touch().GetAxis("Fire2"), 0.0f);
        EXPECT_FALSE(input.VirtualInput().GetButton("Grenade"));
    }
    // The name was read both as a button and as an axis over three frames, so the record of what
    // was logged goes by name alone.
    EXPECT_EQ(log.Count("'Fire2'"), 1);
    EXPECT_EQ(log.Count("VirtualInput has no axis or button named 'Grenade'"), 1);
}

TEST_F(InputFixture, ASourceDrivingANameNoSetHasLogsOnce) {
    eng::LogCapture log;
    // The button stays held, so the source drives the unknown name again in each of the three
    // frames.
    script.Hold("Fire9");
    test::StepFrames(world, 3);
    EXPECT_EQ(log.Count("'Fire9'"), 1);
}

}  // namespace
