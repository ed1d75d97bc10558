// The settings screen's sliders, the cash header and the link buttons, as a player uses them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/render_quality.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/frontend/open_link_script.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

constexpr const char* kSettings = "MenuCanvas/SettingsPanel/Card";

eng::Slider& SliderAt(GameRun& run, const char* row) {
    // A row of "MusicRow" gives "MenuCanvas/SettingsPanel/Card/MusicRow/Slider". Neither lookup is
    // checked, so the row must exist in the started menu.
    return *run.world().Find(std::string(kSettings) + "/" + row + "/Slider")->GetComponent<eng::Slider>();
}

TEST(Settings, OpeningShowsTheStoredValuesWithoutChangingAnything) {
    GameRun run;
    // Both values are stored before the menu starts, so they are what the sliders find when the
    // panel opens.
    run.prefs().SetFloat("Player_MoveSpeed", 7.0f);
    run.prefs().SetFloat("Music", 0.6f);
    run.StartMenu({});
    run.Tap("MenuCanvas/MainMenuPanel/SettingsButton");
    EXPECT_FLOAT_EQ(SliderAt(run, "SensitivityRow").value(), 7.0f);
    EXPECT_FLOAT_EQ(SliderAt(run, "MusicRow").value(), 0.6f);
    // Filling the slider from the stored 0.6 must not count as a move by the player, or the mixer
    // would stand at 0.6 here.
    EXPECT_FLOAT_EQ(run.runtime().mixer().volume(), 1.0f) << "the global volume moves only with the slider";
    EXPECT_FLOAT_EQ(run.prefs().GetFloat("Music", 0.0f), 0.6f);
}

TEST(Settings, TheMusicSliderAtThreeTenthsStoresItAndTurnsAllSoundDown) {
    GameRun run;
    run.StartMenu({});
    run.Tap("MenuCanvas/MainMenuPanel/SettingsButton");
    // The point is a fraction of the slider's own area, so 0.3 across gives 0.3 on the music
    // slider.
    run.TapAt(std::string(kSettings) + "/MusicRow/Slider", {0.3f, 0.5f});
    EXPECT_NEAR(run.prefs().GetFloat("Music", 0.0f), 0.3f, 1e-4f);
    EXPECT_FLOAT_EQ(run.runtime().mixer().volume(), run.prefs().GetFloat("Music", 0.0f));

    run.TapAt(std::string(kSettings) + "/SensitivityRow/Slider", {0.5f, 0.5f});
    // The same kind of tap on a range that doesn't start at 0: 1 + 0.5 × (20 - 1) = 10.5.
    EXPECT_NEAR(run.prefs().GetFloat("Player_MoveSpeed", 0.0f), 10.5f, 1e-3f) << "half way along 1..20";
    // Moving the other slider must leave the volume where the music slider put it.
    EXPECT_NEAR(run.runtime().mixer().volume(), 0.3f, 1e-4f);
}

// The quality button steps round the presets, stores each and shows its name; the window, when
// there is one, draws with it from the next frame. A stored value out of range reads as medium.
TEST(Settings, TheQualityButtonStepsRoundThePresetsAndStoresEach) {
    GameRun run;
    eng::QualitySetting drawn(eng::QualityPreset::Low);
    run.world().SetService<eng::QualitySetting>(&drawn);
    run.prefs().SetInt("GraphicsQuality", 7);
    run.StartMenu({});
    run.Tap("MenuCanvas/MainMenuPanel/SettingsButton");
    const std::string button = std::string(kSettings) + "/QualityButton";
    const eng::Text& label = *run.world().Find(button + "/Label")->GetComponent<eng::Text>();
    EXPECT_EQ(label.text, "QUALITY: MEDIUM");
    EXPECT_EQ(drawn.preset(), eng::QualityPreset::Low) << "opening the screen changes nothing";
    struct Step {
        const char* shown;
        int stored;
        eng::QualityPreset preset;
    };
    for (const Step& step : {Step{"QUALITY: HIGH", 2, eng::QualityPreset::High},
                             Step{"QUALITY: LOW", 0, eng::QualityPreset::Low},
                             Step{"QUALITY: MEDIUM", 1, eng::QualityPreset::Medium}}) {
        run.Tap(button);
        EXPECT_EQ(label.text, step.shown);
        EXPECT_EQ(run.prefs().GetInt("GraphicsQuality", -1), step.stored);
        EXPECT_EQ(drawn.preset(), step.preset);
    }
}

TEST(Header, ShowsTheCashWhenItIsShownAgain) {
    GameRun run;
    run.StartMenu({.cash = 120});
    eng::SceneObject& header = *run.world().Find("MenuCanvas/Header");
    const eng::Text& cash = *run.world().Find("MenuCanvas/Header/CashPanel/Cash")->GetComponent<eng::Text>();
    EXPECT_EQ(cash.text, "120");
    header.SetActive(false);
    // The amount changes while the header is hidden, so 999 can only appear if showing the header
    // reads the stored cash again.
    run.prefs().SetInt("Cash", 999);
    header.SetActive(true);
    EXPECT_EQ(cash.text, "999");
}

TEST(Links, ALinkButtonOpensOnlyWebAddresses) {
    GameRun run;
    run.StartMenu({});
    run.Tap("MenuCanvas/MainMenuPanel/SettingsButton");
    const std::string rate = std::string(kSettings) + "/RateButton";
    run.Tap(rate);
    EXPECT_TRUE(run.log().Contains("would open the rating page"));

    auto& link = *run.world().Find(rate)->GetComponent<game::OpenLinkScript>();
    // A web scheme alone isn't enough: the https address has a space in it and is refused like the
    // others.
    for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "https://x.example/a b", ""}) {
        SCOPED_TRACE(address);
        link.Link = address;
        // Counting before each tap makes every address add exactly one line; a single total at the
        // end could hide one refusal logged twice and another not at all.
        const int refused = run.log().Count("refused to open");
        run.Tap(rate);
        EXPECT_EQ(run.log().Count("refused to open"), refused + 1);
    }
    EXPECT_FALSE(run.log().Contains("would open file"));
    // Two of the refused addresses contain "://", so this also shows that a refusal is logged
    // without the address.
    EXPECT_FALSE(run.log().Contains("://")) << "no web address reaches the log";
}

}  // namespace
