#include <SDL.h>

#include "engine/core/log.h"
#include "engine/platform/window_events.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "tests/engine/platform/window_fixture.h"

namespace {

using eng::Vec2;

// Synthetic window events, pushed into SDL's queue and taken in by the services' own pump, in
// screen pixels with the origin at the bottom-left as the rest of the engine counts them.
struct WindowInput : test::WindowFixture {
    int clicks = 0;

    struct Counter : eng::Component {
        // Points at the fixture's own clicks, which outlives the world and its components. It must
        // be set before a click arrives, since Clicked writes through it unchecked.
        int* count = nullptr;
        void Clicked() { ++*count; }
    };

    void Mouse(Uint32 type, Vec2 point) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(point.x);
        e.button.y = static_cast<Sint32>(Size().y - point.y);
        SDL_PushEvent(&e);
    }
    void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
    void Frame() {
        services->PumpEvents();
        world->Step(1.0 / 60.0);
    }

    // A button over the screen's bottom-right corner, where the fire control sits.
    eng::Button& ButtonOverFire() {
        eng::SceneObject& canvas = world->CreateObject("HUD");
        canvas.AddComponent<eng::Canvas>();
        eng::SceneObject& o = world->CreateObject("Pause Button");
        o.transform().SetParent(&canvas.transform());
        auto& rect = o.AddComponent<eng::UiRect>();
        // With anchors and pivot all at (1, 0) the rectangle's own bottom-right corner is pinned
        // to the canvas corner, and its size extends up and to the left over the fire control.
        rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(1.0f, 0.0f);
        rect.sizeDelta = Vec2(400.0f);
        o.AddComponent<eng::Image>();
        auto& button = o.AddComponent<eng::Button>();
        auto& counter = o.AddComponent<Counter>();
        counter.count = &clicks;
        // The handler is bound to this counter component, so the count shows that the click
        // travelled through onClick.
        button.onClick.Add(&counter, &Counter::Clicked);
        return button;
    }
    Vec2 FireCenter() { return services->touchLayout().Button("Fire1")->area.center; }
    const eng::InputSet& touch() { return services->input().TouchControls(); }
};

TEST_F(WindowInput, MouseClickOnAButtonRunsItsHandler) {
    OPEN_WINDOW_OR_SKIP();
    const eng::Button& button = ButtonOverFire();
    const Vec2 at = button.ScreenRect().center();
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    EXPECT_EQ(clicks, 0) << "a click is a press and a release";
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(world->GetService<eng::WindowEvents>()->PointerCaptured()) << "the interface took the click";
}

TEST_F(WindowInput, FingerOnAButtonClicksItAndNeverReachesTheFireControlBelow) {
    OPEN_WINDOW_OR_SKIP();
    ButtonOverFire();
    // The finger lands where the button and the fire control overlap, so only the order in which
    // they are offered the touch decides who gets it.
    Finger(SDL_FINGERDOWN, 7, FireCenter());
    Frame();
    EXPECT_FALSE(touch().GetButton("Fire1"));
    Finger(SDL_FINGERUP, 7, FireCenter());
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInput, TwoFingersDriveTheStickAndFireAtOnce) {
    OPEN_WINDOW_OR_SKIP();
    const eng::VirtualStick& stick = *services->touchLayout().stick();
    Finger(SDL_FINGERDOWN, 1, stick.center);
    Finger(SDL_FINGERMOTION, 1, stick.center + Vec2(0.0f, stick.radius));
    Finger(SDL_FINGERDOWN, 2, FireCenter());
    Frame();
    EXPECT_NEAR(touch().GetAxisRaw("Vertical"), 1.0f, 0.02f);
    EXPECT_TRUE(touch().GetButton("Fire1"));
    EXPECT_TRUE(services->touchControlsShown()) << "the first finger brings the thumb controls up";

    Finger(SDL_FINGERUP, 1, stick.center + Vec2(0.0f, stick.radius));
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 0.0f);
    EXPECT_TRUE(touch().GetButton("Fire1")) << "fire stays with its own finger";
}

TEST_F(WindowInput, KeysDriveTheNamedControls) {
    OPEN_WINDOW_OR_SKIP();
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Key(SDL_KEYDOWN, SDL_SCANCODE_G);
    Frame();
    EXPECT_EQ(touch().GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(services->input().VirtualInput().GetButtonDown("ThrowGrenade"));
}

TEST_F(WindowInput, EscapeAndThePhonesBackKeyAreTheBackButton) {
    OPEN_WINDOW_OR_SKIP();
    const eng::InputSet& virtualInput = services->input().VirtualInput();
    // Both keys share one window, so each round must end with its key released or the next press
    // would not start from a clean state.
    for (const SDL_Scancode key : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK}) {
        SCOPED_TRACE(SDL_GetScancodeName(key));
        Key(SDL_KEYDOWN, key);
        Frame();
        EXPECT_TRUE(virtualInput.GetButtonDown("Back"));
        // No event is pushed for this frame. The key is still down, and the press must not be
        // reported a second time.
        Frame();
        EXPECT_FALSE(virtualInput.GetButtonDown("Back")) << "one press, however long it is held";
        Key(SDL_KEYUP, key);
        Frame();
        EXPECT_FALSE(virtualInput.GetButton("Back"));
    }
}

TEST_F(WindowInput, ResizingLaysTheInterfaceAndTheThumbControlsOutAgain) {
    OPEN_WINDOW_OR_SKIP();
    SDL_SetWindowSize(SDL_GetWindowFromID(services->window().id()), 800, 500);
    Frame();
    const Vec2 size = Size();
    // The checks below compare against this size, so there is no point going on if the resize
    // didn't happen.
    ASSERT_EQ(size, Vec2(800, 500)) << "the driver took the new size";
    EXPECT_EQ(world->GetService<eng::UiScreen>()->size(), size);
    // At 800 by 500 this asks for the fire control within 250 pixels of the corner (800, 0).
    EXPECT_LT(glm::distance(FireCenter(), Vec2(size.x, 0)), size.y * 0.5f)
        << "fire follows the bottom-right corner";
}

TEST_F(WindowInput, ASimulatedNotchKeepsTheControlsAndTheInterfaceInsideTheSafeArea) {
    eng::WindowOptions o = SmallWindow();
    o.safeArea = eng::ScreenInsets{60, 10, 30, 20};
    OPEN_WINDOW_OR_SKIP(o);
    const eng::Button& button = ButtonOverFire();
    const eng::Rect safe{Vec2(60, 20), Size() - Vec2(90, 30)};
    EXPECT_EQ(button.ScreenRect().max().x, safe.max().x) << "the corner button hugs the safe area's corner";
    EXPECT_EQ(button.ScreenRect().min.y, safe.min.y);
    const eng::VirtualStick& stick = *services->touchLayout().stick();
    EXPECT_GE(stick.center.x - stick.radius, safe.min.x);
    const eng::TouchShape& fire = services->touchLayout().Button("Fire1")->area;
    EXPECT_LE(fire.center.x + fire.radius, safe.max().x);
    EXPECT_GE(fire.center.y - fire.radius, safe.min.y);
}

}  // namespace
