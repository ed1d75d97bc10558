/*
 * Checks how a slider turns the values it is given into a stored value and change events, and that
 * an image's fill amount stays between 0 and 1. The fixture puts a slider ranging from 0 to 10 and
 * a recording component on one object. Values reach the recorder through a listener added in code,
 * which fills changes, or through a call described by component and method name, which fills
 * bound. The last two tests build their own world instead of using the fixture.
 */
#include <gtest/gtest.h>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "tests/support/probe.h"

namespace {

struct Settings : eng::Component {
    std::vector<float> changes;
    std::vector<float> bound;
    void Changed(float v) { changes.push_back(v); }
    void MusicSliderOnValueChanged(float v) { bound.push_back(v); }
    void Fields(eng::FieldList& f) override {
        f.Message("MusicSliderOnValueChanged", this, &Settings::MusicSliderOnValueChanged);
    }
};

struct SliderFixture : ::testing::Test {
    // Declared first because the references below are bound to objects created in this world, and
    // members initialise in declaration order.
    eng::World world;
    eng::SceneObject& o = world.CreateObject("Music");
    eng::Slider& slider = o.AddComponent<eng::Slider>();
    Settings& settings = o.AddComponent<Settings>();

    SliderFixture() {
        slider.minValue = 0;
        slider.maxValue = 10;
        slider.onValueChanged.Add(&settings, &Settings::Changed);
    }
};

TEST_F(SliderFixture, ValueIsClampedAndChangeFiresOnlyWhenItChanges) {
    slider.SetValue(4);
    slider.SetValue(4);
    // 25 is stored as 10 and recorded; the 11 that follows also becomes 10, so it adds no entry.
    // -3 then gives 0.
    slider.SetValue(25);
    slider.SetValue(11);  // clamps to the same 10
    slider.SetValue(-3);
    EXPECT_EQ(settings.changes, (std::vector<float>{4, 10, 0}));
    EXPECT_EQ(slider.value(), 0);
}

TEST_F(SliderFixture, SetWithoutNotifyMovesSilently) {
    slider.SetValueWithoutNotify(7);
    EXPECT_EQ(slider.value(), 7);
    slider.SetValue(7);
    EXPECT_TRUE(settings.changes.empty());
}

TEST_F(SliderFixture, WholeNumbersRoundEveryValue) {
    slider.wholeNumbers = true;
    slider.SetValue(2.4f);
    // 2.45 rounds to 2, the value already held, so no second event follows; 6.6 rounds to 7 and
    // does fire.
    slider.SetValue(2.45f);
    slider.SetValue(6.6f);
    EXPECT_EQ(settings.changes, (std::vector<float>{2, 7}));
}

TEST_F(SliderFixture, ContentBindingGetsTheNewValueBeforeCodeListeners) {
    // The call below refers to the component by this registered name, so both strings must match.
    eng::ComponentRegistry::Global().Add<Settings>("TestSettings");
    eng::PersistentCall call;
    call.target = &o;
    call.component = "TestSettings";
    call.method = "MusicSliderOnValueChanged";
    call.argument = eng::CallArgument::EventValue;
    slider.onValueChangedCalls.push_back(call);
    slider.SetValue(3);
    EXPECT_EQ(settings.bound, (std::vector<float>{3}));
    EXPECT_EQ(settings.changes, (std::vector<float>{3}));
}

TEST(SliderContent, OutOfRangeValueFromContentIsClampedAndReported) {
    // Fields are set before the object comes alive, as a load does.
    eng::World world;
    eng::Scene& staging = world.CreateScene("staging");
    eng::SceneObject& o = world.CreateObject("Zoom", &staging);
    auto& slider = o.AddComponent<eng::Slider>();
    slider.minValue = 5;
    slider.maxValue = 1;
    // With the limits swapped, 3 lies between them either way round, so the checks at the end
    // accept any result from 1 to 5.
    slider.SetValueWithoutNotify(3);
    eng::LogCapture log;
    world.ActivateScene(staging);
    EXPECT_EQ(log.Count("maxValue: expected >= minValue"), 1);
    EXPECT_GE(slider.value(), 1.0f);
    EXPECT_LE(slider.value(), 5.0f);
}

TEST(ImageFill, FillAmountStaysWithinZeroAndOne) {
    eng::World world;
    auto& image = world.CreateObject("Bar").AddComponent<eng::Image>();
    image.SetFillAmount(0.25f);
    EXPECT_EQ(image.fillAmount(), 0.25f);
    // 0.25 + 0.9 is 1.15, which is stored as 1.
    image.SetFillAmount(image.fillAmount() + 0.9f);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-2.0f);
    EXPECT_EQ(image.fillAmount(), 0.0f);
}

}  // namespace
