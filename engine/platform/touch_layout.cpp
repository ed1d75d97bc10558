/*
 * Places the phone's thumb controls from a table of millimetre offsets and paints them from the
 * same circles that take the touches. The constructor creates the controls inside the touch screen
 * and keeps plain pointers to them, so they must outlive the layout. Arrange turns millimetres
 * into pixels; it has to run before the first touch or paint, and again whenever the drawable
 * changes size. Hit tests and painting then read the areas it left in the controls.
 */
#include "engine/platform/touch_layout.h"

#include <algorithm>

namespace eng {

namespace {

// The offset runs from a bottom corner to the button's centre. With right set it starts at the
// right corner and x counts leftwards; otherwise it starts at the left one.
struct ButtonPlan {
    const char* button;
    const char* label;
    Vec2 offsetMm;
    float diameterMm;
    bool right;
};

// Fire sits under the right thumb's rest; the others are one thumb's roll away from it, each
// clear of its neighbours by 2 mm or more.
constexpr ButtonPlan kButtons[] = {
    {"Fire1", "FIRE", {11, 11}, 14, true},          {"Jump", "JUMP", {27, 8}, 10, true},
    {"Crouch", "CROUCH", {40, 7}, 10, true},        {"Aim", "AIM", {8, 27}, 10, true},
    {"Reload", "RELOAD", {22, 22}, 10, true},       {"Melee", "MELEE", {22, 35}, 10, true},
    {"ThrowGrenade", "GRENADE", {8, 39}, 10, true}, {"Run1", "RUN", {8, 37}, 10, false},
    {"Run2", "RUN 2", {21, 37}, 10, false},
};
constexpr Vec2 kStickMm{16, 16};
constexpr float kStickRadiusMm = 12;
constexpr float kReferenceDpi = 400;
constexpr float kMmPerInch = 25.4f;

const Color kFace{0.08f, 0.09f, 0.1f, 0.35f};
const Color kEdge{1.0f, 1.0f, 1.0f, 0.6f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};

}  // namespace

TouchLayout::TouchLayout(TouchScreen& screen) {
    for (const ButtonPlan& plan : kButtons) {
        TouchButton& b = screen.Add<TouchButton>();
        b.button = plan.button;
        buttons_.push_back(&b);
    }
    stick_ = &screen.Add<VirtualStick>();
    look_ = &screen.Add<LookPad>();
}

// A 254 dpi display with 2 drawable pixels per window pixel gives 20 pixels per mm. With no dpi, a
// drawable 1080 pixels high gives 400 / 25.4 * 1.5, about 23.6.
float TouchLayout::PixelsPerMm(float displayDpi, float drawablePerWindowPixel, float drawableHeight) {
    if (displayDpi > 0.0f) return displayDpi / kMmPerInch * std::max(drawablePerWindowPixel, 1e-3f);
    return kReferenceDpi / kMmPerInch * std::max(drawableHeight, 1.0f) / 720.0f;
}

void TouchLayout::Arrange(Vec2 screenSize, float pixelsPerMm) {
    pixelsPerMm_ = pixelsPerMm;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ButtonPlan& plan = kButtons[i];
        const Vec2 offset = plan.offsetMm * pixelsPerMm;
        // At 10 pixels per mm on a screen 1280 wide, Fire1's offset {11, 11} puts its centre at
        // (1170, 110), with y counted up from the bottom.
        const Vec2 center = plan.right ? Vec2(screenSize.x - offset.x, offset.y) : offset;
        buttons_[i]->area = TouchShape::Circle(center, plan.diameterMm * 0.5f * pixelsPerMm);
    }
    stick_->center = kStickMm * pixelsPerMm;
    stick_->radius = kStickRadiusMm * pixelsPerMm;
    look_->area = TouchShape::Rectangle({screenSize.x * 0.5f, 0.0f}, {screenSize.x * 0.5f, screenSize.y});
}

bool TouchLayout::OnControl(Vec2 point) const {
    if (stick_->Contains(point)) return true;
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const TouchButton* b) { return b->Contains(point); });
}

const TouchButton* TouchLayout::Button(std::string_view name) const {
    for (const TouchButton* b : buttons_)
        if (b->button == name) return b;
    return nullptr;
}

void TouchLayout::Paint(UiPainter& painter) const {
    auto circle = [](Vec2 center, float radius) { return Rect{center - Vec2(radius), Vec2(2.0f * radius)}; };
    const Rect base = circle(stick_->center, stick_->radius);
    painter.Sprite(base, "circle", kFace);
    painter.Sprite(base, "ring", kEdge);
    // The knob's centre is the stick's value scaled by the radius, so a value of length 1 puts it
    // on the ring.
    painter.Sprite(circle(stick_->center + stick_->value() * stick_->radius, stick_->radius * 0.4f), "circle",
                   kEdge);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const TouchShape& area = buttons_[i]->area;
        const Rect r = circle(area.center, area.radius);
        painter.Sprite(r, "circle", kFace);
        painter.Sprite(r, "ring", kEdge);
        painter.Text(r, kButtons[i].label, 1.6f * pixelsPerMm_, kLabel, TextAlignment::MiddleCenter, true);
    }
}

}  // namespace eng
