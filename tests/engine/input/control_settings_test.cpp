#include <gtest/gtest.h>

#include "engine/input/control_settings.h"
#include "engine/input/input.h"
#include "tests/support/controls.h"

namespace {

using eng::ContentError;
using eng::ControlSettings;

TEST(ControlSettings, TheFixtureFileGivesItsSetsBindingsAndLayout) {
    const ControlSettings s = test::FixtureControls();
    eng::Input input(s);
    EXPECT_TRUE(input.TouchControls().Has("Fire1"));
    EXPECT_TRUE(input.TouchControls().Has("Mouse X"));
    EXPECT_FALSE(input.TouchControls().Has("Reload"));
    EXPECT_TRUE(input.VirtualInput().Has("Reload"));
    ASSERT_EQ(s.touch.buttons.size(), 2u);
    EXPECT_EQ(s.touch.buttons[0].label, "FIRE");
    EXPECT_EQ(s.touch.buttons[0].place.corner, ControlSettings::Corner::BottomRight);
    EXPECT_EQ(s.touch.buttons[0].diameterMm, 14.0f);
    EXPECT_EQ(s.mouseXAxis, "Mouse X");
}

TEST(ControlSettings, AMissingFileGivesNoControls) {
    std::vector<ContentError> errors;
    const ControlSettings s = ControlSettings::Load(FPS_SOURCE_DIR "/no/such/folder", errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(s.touchControls.buttons.empty());
    EXPECT_TRUE(s.touch.buttons.empty());
}

struct BadFile {
    const char* name;
    const char* text;
    const char* problem;  // the one line it must give
};

class BadControls : public ::testing::TestWithParam<BadFile> {};

// Each fault is one line naming where it is, and costs only the entry it is in.
TEST_P(BadControls, GiveOneLineAndKeepTheRest) {
    std::vector<ContentError> errors;
    const std::string text =
        std::string(R"({"touchControls": {"buttons": ["Fire1", "Jump"]}, )") + GetParam().text + "}";
    const ControlSettings s = ControlSettings::Parse("controls.json", text, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].ToString().find(GetParam().problem), std::string::npos) << errors[0].ToString();
    EXPECT_TRUE(s.HasControl("Jump")) << "the sets still read";
}

const BadFile kBadFiles[] = {
    {"UnknownKeyName", R"("keyboard": [{"key": "Spacebar", "button": "Jump"}])",
     "keyboard[0].key: expected a key name, found \"Spacebar\""},
    {"KeyWithButtonAndAxis", R"("keyboard": [{"key": "W", "button": "Jump", "axis": "Jump", "value": 1}])",
     "keyboard[0]: expected either a \"button\" or an \"axis\""},
    {"AxisValueOutOfRange", R"("keyboard": [{"key": "W", "axis": "Jump", "value": 2}])",
     "keyboard[0].value: expected a number from -1 to 1"},
    {"BindingToNoControl", R"("keyboard": [{"key": "W", "button": "Fier1"}])",
     "keyboard: \"Fier1\" is not an axis or button"},
    {"UnknownMouseButton", R"("mouse": {"buttons": {"Side": "Fire1"}})", "unknown mouse button \"Side\""},
    {"ButtonWithoutCorner", R"("touch": {"buttons": [{"button": "Fire1", "atMm": [1, 1]}]})",
     "touch.buttons[0].corner: expected bottomLeft"},
    {"NegativeDiameter",
     R"("touch": {"buttons": [{"button": "Fire1", "corner": "topLeft", "atMm": [1, 1], "diameterMm": -3}]})",
     "touch.buttons[0].diameterMm: expected a number above 0"},
    {"TwoLineLabel",
     R"("touch": {"buttons": [{"button": "Fire1", "label": "FI\nRE", "corner": "topLeft", "atMm": [1, 1]}]})",
     "touch.buttons[0].label: expected one line of at most 12 characters"},
    {"SameButtonTwiceOnScreen",
     R"("touch": {"buttons": [{"button": "Fire1", "corner": "topLeft", "atMm": [1, 1]},
                              {"button": "Fire1", "corner": "topLeft", "atMm": [20, 1]}]})",
     "\"Fire1\" has two buttons on screen"},
    {"NameInBothSets", R"("virtualInput": {"buttons": ["Jump"]})", "the control \"Jump\" is named twice"},
    {"UnknownSection", R"("gamepad": {})", "unknown key \"gamepad\""},
};

INSTANTIATE_TEST_SUITE_P(Table, BadControls, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControlSettings, TextThatIsNotJsonIsOneLineAndNoControls) {
    std::vector<ContentError> errors;
    const ControlSettings s = ControlSettings::Parse("controls.json", "{\"touchControls\": ", errors);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(s.HasControl("Fire1"));
}

}  // namespace
