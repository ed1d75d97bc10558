#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/keyboard_mouse.h"
#include "tests/support/controls.h"

namespace {

using eng::Key;
using eng::MouseButton;

struct KeyboardFixture : ::testing::Test {
    eng::Input input{test::FixtureControls()};
    eng::KeyboardMouse& keys = input.AddSource<eng::KeyboardMouse>();
    KeyboardFixture() { keys.Bind(input.settings()); }
    void Frame() { input.Publish(1.0f / 60.0f); }
    const eng::InputSet& touch() const { return input.TouchControls(); }
};

TEST_F(KeyboardFixture, TheControlsFileMappingDrivesTheNamedControls) {
    keys.KeyDown(Key::W);
    keys.KeyDown(Key::A);
    keys.KeyDown(Key::R);
    keys.MouseButtonDown(MouseButton::Right);
    keys.MouseMove({12, -4});
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 1.0f);
    EXPECT_EQ(touch().GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(input.VirtualInput().GetButtonDown("Reload"));
    EXPECT_TRUE(touch().GetButton("Aim"));
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(touch().GetAxis("Mouse Y"), -0.4f);
    Frame();
    EXPECT_EQ(touch().GetAxis("Mouse X"), 0.0f) << "motion counts for one frame";
}

TEST_F(KeyboardFixture, OppositeKeysCancel) {
    keys.KeyDown(Key::W);
    keys.KeyDown(Key::S);
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(KeyboardFixture, EachWheelNotchIsOnePress) {
    keys.ClearBindings();
    keys.BindMouseButton(MouseButton::WheelUp, "Jump");
    for (int notch = 0; notch < 2; ++notch) {
        keys.MouseButtonDown(MouseButton::WheelUp);
        keys.MouseButtonUp(MouseButton::WheelUp);
    }
    std::string reads;
    for (int i = 0; i < 5; ++i) {
        Frame();
        reads += touch().GetButtonDown("Jump") ? 'D' : '-';
    }
    EXPECT_EQ(reads, "D-D--") << "two notches inside one frame play back as two presses";
}

TEST_F(KeyboardFixture, RebindingReplacesTheMapping) {
    // Clearing removes mouse button mappings along with the keys, so only what is bound afterwards
    // has an effect.
    keys.ClearBindings();
    keys.BindButton(Key::E, "Fire1");
    keys.MouseButtonDown(MouseButton::Left);
    keys.KeyDown(Key::E);
    Frame();
    EXPECT_TRUE(touch().GetButton("Fire1"));
    keys.KeyUp(Key::E);
    Frame();
    EXPECT_FALSE(touch().GetButton("Fire1")) << "the left button is no longer bound";
}

}  // namespace
