#include <SDL.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/engine/platform/window_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using eng::Vec2;

// The player's layout file read by the window at start, and fingers on the screen after it: the
// real path a phone's touches take.
struct PlayerLayout : test::WindowFixture {
    test::TempDir dir;
    std::filesystem::path file = dir.path() / "touch_layout.json";

    // A small window that reads this layout file at start.
    eng::WindowOptions WithProfile(const std::string& profile) {
        std::ofstream(file) << profile;
        eng::WindowOptions o = SmallWindow();
        o.touchLayoutFile = file;
        return o;
    }
    // Whether a finger put down there and held for a frame holds "Fire1".
    bool FiresAt(Vec2 point) {
        Finger(SDL_FINGERDOWN, 9, point);
        services->PumpEvents();
        world->Step(1.0 / 60.0);
        const bool held = services->input().TouchControls().GetButton("Fire1");
        Finger(SDL_FINGERUP, 9, point);
        services->PumpEvents();
        world->Step(1.0 / 60.0);
        world->Step(1.0 / 60.0);
        return held;
    }
    float PerMm() { return services->touchLayout().stick()->radius / 12.0f; }
};

// The plan puts fire 11 mm from the bottom-right corner.
Vec2 PlannedFire(Vec2 size, float perMm) {
    return Vec2(size.x - 11 * perMm, 11 * perMm);
}

TEST_F(PlayerLayout, AMovedFireButtonTakesTheTouchWhereItNowIs) {
    OPEN_WINDOW_OR_SKIP(WithProfile(R"({"format": "fps-touch-layout 1",
        "controls": {"Fire1": {"corner": "topLeft", "atMm": [30, 20], "scale": 1.2, "opacity": 0.5}}})"));
    const Vec2 moved(30 * PerMm(), Size().y - 20 * PerMm());
    EXPECT_NEAR(services->touchLayout().Button("Fire1")->area.radius, 7 * 1.2f * PerMm(), 1e-3f);
    EXPECT_TRUE(FiresAt(moved));
    EXPECT_FALSE(FiresAt(PlannedFire(Size(), PerMm()))) << "its old place is the look pad now";
}

TEST_F(PlayerLayout, TheMirrorSwapsSidesForTheStickAndTheButtons) {
    OPEN_WINDOW_OR_SKIP(WithProfile(R"({"format": "fps-touch-layout 1", "mirrored": true})"));
    const Vec2 mirroredFire(11 * PerMm(), 11 * PerMm());
    EXPECT_TRUE(FiresAt(mirroredFire));
    EXPECT_FALSE(FiresAt(PlannedFire(Size(), PerMm())));
    EXPECT_GT(services->touchLayout().stick()->center.x, Size().x * 0.5f) << "the stick went right";

    // Two thumbs on two controls keep their own touches in the mirrored layout too.
    const eng::VirtualStick& stick = *services->touchLayout().stick();
    Finger(SDL_FINGERDOWN, 1, stick.center);
    Finger(SDL_FINGERMOTION, 1, stick.center + Vec2(0.0f, stick.radius));
    Finger(SDL_FINGERDOWN, 2, mirroredFire);
    services->PumpEvents();
    world->Step(1.0 / 60.0);
    EXPECT_NEAR(services->input().TouchControls().GetAxisRaw("Vertical"), 1.0f, 0.02f);
    EXPECT_TRUE(services->input().TouchControls().GetButton("Fire1"));
}

struct Damaged {
    const char* name;
    const char* text;
    const char* why;
};

class DamagedLayout : public PlayerLayout, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedLayout, IsOneLineTheDefaultLayoutAndTheFileKeptAside) {
    eng::LogCapture log;
    OPEN_WINDOW_OR_SKIP(WithProfile(GetParam().text));
    EXPECT_EQ(log.Count("touch layout: touch_layout.json is damaged"), 1);
    EXPECT_TRUE(log.Contains(GetParam().why)) << log.Lines().back();
    EXPECT_TRUE(FiresAt(PlannedFire(Size(), PerMm())));
    EXPECT_FALSE(std::filesystem::exists(file));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        aside += e.path().filename().string().rfind("touch_layout.json.damaged-", 0) == 0;
    EXPECT_EQ(aside, 1);
}

const Damaged kDamaged[] = {
    {"CutShort", R"({"format": "fps-touch-layout 1", "controls": {"Fire1": )", "not a JSON object"},
    {"ForeignFile", R"({"format": "another-game-layout 3", "controls": {}})",
     "not a touch layout of this game"},
    {"UnknownControl",
     R"({"format": "fps-touch-layout 1", "controls": {"Fire9": {"corner": "topLeft", "atMm": [1, 1]}}})",
     "the game has no control \"Fire9\""},
    {"TinyButton",
     R"({"format": "fps-touch-layout 1", "controls": {"Fire1": {"corner": "topLeft", "atMm": [1, 1], "scale": 0.1}}})",
     "controls.Fire1.scale: expected 0.6 to 2"},
    {"OffTheScreen",
     R"({"format": "fps-touch-layout 1", "controls": {"stick": {"corner": "topLeft", "atMm": [1e9, 1]}}})",
     "controls.stick.atMm"},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedLayout, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchLayoutProfile, WhatIsSavedReadsBackTheSame) {
    test::TempDir dir;
    const eng::ControlSettings controls = test::FixtureControls();
    eng::TouchLayoutProfile profile;
    profile.mirrored = true;
    profile.controls["Jump"] = {{eng::ControlSettings::Corner::TopRight, {12.5f, 3}}, 1.5f, 0.4f};
    ASSERT_TRUE(profile.Save(dir.path() / "layout.json"));
    const eng::TouchLayoutProfile read =
        eng::TouchLayoutProfile::Load(dir.path() / "layout.json", controls.touch);
    EXPECT_EQ(read.ToJson(), profile.ToJson());
    EXPECT_TRUE(read.mirrored);
}

}  // namespace
