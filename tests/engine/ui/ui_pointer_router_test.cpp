/*
 * Checks which widget takes a press at a screen point and what later drags and releases do. Tests
 * place widgets through the fixture, send points to the router, then compare the returned widget
 * or the journal of clicked object names. The screen stays at 1280x720, where canvas units equal
 * pixels, except in the slider test, which doubles it. The order of placing matters, because a
 * later sibling lies on top of an earlier one.
 */
#include <gtest/gtest.h>

#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_pointer_router.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Vec2;
using Journal = std::vector<std::string>;

// UiFixture is a base class, so its world exists before the router member is built from it.
struct Router : test::UiFixture, ::testing::Test {
    eng::UiPointerRouter router{world};

    // A full press and release at one point, as a quick tap.
    eng::UiWidget* Tap(Vec2 p) {
        eng::UiWidget* taken = router.PressAt(p);
        router.ReleaseAt(p);
        return taken;
    }
};

TEST_F(Router, LaterSiblingDrawsOnTopAndTakesThePress) {
    eng::Button& under = PlaceButton("Under", {100, 100}, {200, 100});
    eng::Button& over = PlaceButton("Over", {150, 120}, {200, 100});
    // Under covers x 100..300, y 100..200 and Over covers x 150..350, y 120..220. The point (200,
    // 150) is in both, while (110, 110) is in Under alone.
    EXPECT_EQ(Tap({200, 150}), &over);
    EXPECT_EQ(Tap({110, 110}), &under) << "outside the top button the lower one is reachable";
    EXPECT_EQ(clicks, (Journal{"Over", "Under"}));
}

TEST_F(Router, ChildDrawsOnTopOfItsParent) {
    eng::Button& panel = PlaceButton("Panel", {0, 0}, {600, 400});
    PlaceButton("Inner", {50, 50}, {100, 100}, &panel.object());
    // (60, 60) lies in both rectangles and goes to the child; (300, 300) is outside Inner's
    // 50..150 square, so the panel gets it.
    Tap({60, 60});
    Tap({300, 300});
    EXPECT_EQ(clicks, (Journal{"Inner", "Panel"}));
}

TEST_F(Router, NonInteractableButtonOnTopBlocksWithoutClicking) {
    PlaceButton("Under", {100, 100}, {200, 100});
    eng::Button& locked = PlaceButton("Locked", {100, 100}, {200, 100});
    locked.interactable = false;
    EXPECT_EQ(Tap({150, 150}), &locked) << "the UI took the press";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(Router, InactiveAndDisabledWidgetsAreIgnored) {
    PlaceButton("Under", {100, 100}, {200, 100});
    eng::Button& hidden = PlaceButton("Hidden", {100, 100}, {200, 100});
    hidden.object().SetActive(false);
    eng::Button& off = PlaceButton("Off", {100, 100}, {200, 100});
    off.SetEnabled(false);
    // The image is a separate component on the same object, so it is disabled too, leaving nothing
    // enabled there to hit.
    off.object().GetComponent<eng::Image>()->SetEnabled(false);
    Tap({150, 150});
    EXPECT_EQ(clicks, (Journal{"Under"}));
}

TEST_F(Router, GraphicsThatAreNotRaycastTargetsLetPressesThrough) {
    PlaceButton("Fire", {100, 100}, {200, 100});
    // Placed last and as large as the screen, so it lies over the button at the tapped point.
    eng::SceneObject& overlay = Place("Overlay", {0, 0}, {1280, 720});
    overlay.AddComponent<eng::Image>().raycastTarget = false;
    overlay.AddComponent<eng::Text>().text = "00:59";  // texts let presses through by default
    Tap({150, 150});
    EXPECT_EQ(clicks, (Journal{"Fire"}));
}

TEST_F(Router, PressOnAButtonsLabelReachesTheButton) {
    eng::Button& play = PlaceButton("Play", {100, 100}, {200, 100});
    eng::SceneObject& label = Place("Label", {10, 10}, {180, 80}, &play.object());
    // The label covers x 110..290, y 110..180, so the tap hits the text first. The press is then
    // credited to the button on its parent, which is what Tap returns.
    label.AddComponent<eng::Text>().raycastTarget = true;
    EXPECT_EQ(Tap({150, 150}), &play);
    EXPECT_EQ(clicks, (Journal{"Play"}));
}

TEST_F(Router, CanvasWithTheHigherSortOrderIsOnTopWhateverItsPlaceInTheScene) {
    PlaceButton("Hud", {0, 0}, {400, 400});
    eng::SceneObject& dialogCanvas = world.CreateObject("Dialog");
    dialogCanvas.AddComponent<eng::Canvas>().sortOrder = 5;
    // 10 against 5 puts the first canvas on top although the dialog was created later; dropping it
    // to 0 below reverses the result for the same point.
    canvas.sortOrder = 10;
    PlaceButton("Ok", {0, 0}, {400, 400}, &dialogCanvas);
    Tap({10, 10});
    canvas.sortOrder = 0;
    Tap({10, 10});
    EXPECT_EQ(clicks, (Journal{"Hud", "Ok"}));
}

TEST_F(Router, ClickNeedsTheReleaseOverThePressedButton) {
    PlaceButton("A", {0, 0}, {100, 100});
    PlaceButton("B", {200, 0}, {100, 100});
    // The second argument identifies the pointer. The two gestures use 1 and 2, so the abandoned
    // one cannot be mixed up with the next.
    EXPECT_NE(router.PressAt({50, 50}, 1), nullptr);
    EXPECT_TRUE(router.DragTo({250, 50}, 1));
    EXPECT_TRUE(router.ReleaseAt({250, 50}, 1)) << "the finger stays the UI's";
    EXPECT_TRUE(clicks.empty()) << "neither the pressed nor the released-over button clicks";
    router.PressAt({50, 50}, 2);
    router.DragTo({250, 50}, 2);
    // The drag went over B, but (60, 60) is back inside A's 0..100 square, and the place of
    // release decides the click.
    router.ReleaseAt({60, 60}, 2);
    EXPECT_EQ(clicks, (Journal{"A"})) << "sliding off and back still clicks";
}

TEST_F(Router, PressThatMissesTheInterfaceIsLeftForTheTouchControls) {
    PlaceButton("A", {0, 0}, {100, 100});
    // A null result means the interface did not claim pointer 7, so its drag and release are
    // answered with false as well.
    EXPECT_EQ(router.PressAt({640, 360}, 7), nullptr);
    EXPECT_FALSE(router.DragTo({650, 360}, 7));
    EXPECT_FALSE(router.ReleaseAt({650, 360}, 7));
}

TEST_F(Router, SliderFollowsThePressAndDragAlongItsWidth) {
    screen.SetSize({2560, 1440});
    eng::SceneObject& o = Place("Zoom", {100, 50}, {400, 40});
    auto& slider = o.AddComponent<eng::Slider>();
    slider.minValue = 20;
    slider.maxValue = 60;
    // At scale 2 the slider spans x 200..1000 on screen.
    EXPECT_EQ(router.PressAt({400, 140}), &slider);
    // (400 - 200) / 800 is 0.25 of the width, and 20 + 0.25 * 40 is 30. The drag to x 900 gives
    // 0.875, hence 55.
    EXPECT_FLOAT_EQ(slider.value(), 30);
    router.DragTo({900, 10});
    EXPECT_FLOAT_EQ(slider.value(), 55) << "a drag off the slider's height still moves it";
    // Far past the right end at 1000, so the value stops at maxValue.
    router.DragTo({5000, 10});
    EXPECT_FLOAT_EQ(slider.value(), 60);
    router.ReleaseAt({5000, 10});
    // x 200 is the left end and would give 20 if the slider were still following.
    router.DragTo({200, 140});
    EXPECT_FLOAT_EQ(slider.value(), 60) << "released: no longer following";
}

}  // namespace
