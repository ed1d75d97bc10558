// A full-screen advertisement that opens while the mouse is captured for mouse look (a result,
// the pause dialog, a level start) frees the pointer at once, so one click on its close control
// closes it; play captures the pointer again only when the player clicks back into the view. The
// clicks are real window events through the window's pointer routing.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/platform/window_events.h"
#include "engine/platform/window_services.h"
#include "engine/ui/ui_pointer_router.h"
#include "engine/ui/ui_widget.h"
#include "tests/e2e/game_run.h"

namespace {

using eng::AdFormat;
using eng::Vec2;

struct Kind {
    const char* what;
    bool mediation;
    AdFormat format;
};

class AdsOverMouseLook : public testing::Test {
  protected:
    std::unique_ptr<eng::WindowServices> window;
    std::unique_ptr<test::GameRun> run;

    void SetUp() override {
        eng::WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        window = eng::WindowServices::Open(options);
        if (window == nullptr) GTEST_SKIP() << "no OpenGL ES 3 context on this machine";
        run = std::make_unique<test::GameRun>();
        window->Attach(run->world());
    }
    void TearDown() override {
        if (window != nullptr) window->Detach();
        run.reset();
        window.reset();
    }

    void Frame() {
        window->PumpEvents();
        run->Frames(1);
    }
    bool Captured() { return run->world().GetService<eng::WindowEvents>()->PointerCaptured(); }
    void Click(Vec2 point) {
        const float height = window->window().drawableSize().y;
        for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = static_cast<Sint32>(point.x);
            e.button.y = static_cast<Sint32>(height - point.y);
            SDL_PushEvent(&e);
        }
        Frame();
    }
    // A point of the open view that no control of the HUD takes.
    Vec2 OpenView() {
        const Vec2 point = window->window().drawableSize() * Vec2(0.42f, 0.62f);
        EXPECT_EQ(eng::UiPointerRouter(run->world()).PressAt(point), nullptr) << "a control sits there";
        return point;
    }
};

TEST_F(AdsOverMouseLook, EveryKindFreesThePointerAndClosesWithOneClick) {
    run->StartMission({.mode = 0, .level = 0});
    Click(OpenView());
    ASSERT_TRUE(Captured()) << "a click into the view captures the pointer";
    const Kind kinds[] = {{"mediation interstitial", true, AdFormat::Interstitial},
                          {"mediation rewarded video", true, AdFormat::Rewarded},
                          {"fallback interstitial", false, AdFormat::Interstitial}};
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        eng::Services& services = run->runtime().services();
        eng::AdNetwork& network = kind.mediation ? *services.mediation : *services.fallback;
        const eng::ServiceSettings& s = services.settings;
        const std::string& unit =
            kind.format == AdFormat::Rewarded
                ? s.mediationRewardedId
                : (kind.mediation ? s.mediationInterstitialId : s.fallbackInterstitialId);
        for (int i = 0; i < 600 && !network.IsReady(kind.format, unit); ++i) {
            network.Load(kind.format, unit);  // again after a load without fill; ignored while one runs
            Frame();
        }
        ASSERT_TRUE(network.IsReady(kind.format, unit));
        ASSERT_TRUE(Captured());

        network.Show(kind.format, unit);  // whatever placement asked for it, in the middle of play
        Frame();
        Frame();
        ASSERT_TRUE(network.ShowingFullScreen());
        EXPECT_FALSE(Captured()) << "the pointer is free while the advertisement shows";

        for (int i = 0; i < 600 && !run->Shown("AdScreen/FullScreenAd/Close"); ++i) Frame();
        const eng::Rect close =
            run->world().Find("AdScreen/FullScreenAd/Close")->GetComponent<eng::UiWidget>()->ScreenRect();
        Click(close.center());
        Frame();
        EXPECT_FALSE(network.ShowingFullScreen()) << "one click on its close control closes it";
        EXPECT_FALSE(Captured()) << "closing it does not capture the pointer";

        Click(OpenView());
        EXPECT_TRUE(Captured()) << "a click back into the view captures it again";
    }
}

}  // namespace
