#include "engine/platform/touch_layout.h"

#include <algorithm>

namespace eng {

namespace {

constexpr float kReferenceDpi = 400;
constexpr float kMmPerInch = 25.4f;

const Color kFace{0.08f, 0.09f, 0.1f, 0.35f};
const Color kEdge{1.0f, 1.0f, 1.0f, 0.6f};
const Color kLabel{1.0f, 1.0f, 1.0f, 0.9f};

bool OnLeft(ControlSettings::Corner c) {
    return c == ControlSettings::Corner::BottomLeft || c == ControlSettings::Corner::TopLeft;
}
bool OnBottom(ControlSettings::Corner c) {
    return c == ControlSettings::Corner::BottomLeft || c == ControlSettings::Corner::BottomRight;
}

Rect Square(Vec2 center, float radius) {
    return Rect{center - Vec2(radius), Vec2(2.0f * radius)};
}

}  // namespace

TouchLayout::TouchLayout(TouchScreen& screen, ControlSettings::Touch plan) : plan_(std::move(plan)) {
    for (const ControlSettings::Button& planned : plan_.buttons) {
        TouchButton& b = screen.Add<TouchButton>();
        b.button = planned.button;
        buttons_.push_back(&b);
    }
    if (plan_.stick) {
        stick_ = &screen.Add<VirtualStick>();
        stick_->horizontalAxis = plan_.stick->horizontalAxis;
        stick_->verticalAxis = plan_.stick->verticalAxis;
    }
    if (plan_.look) {
        look_ = &screen.Add<LookPad>();
        look_->xAxis = plan_.look->xAxis;
        look_->yAxis = plan_.look->yAxis;
        look_->sensitivity = plan_.look->sensitivity;
    }
}

// A 254 dpi display with 2 drawable pixels per window pixel gives 20 pixels per mm. With no dpi, a
// drawable 1080 pixels high gives 400 / 25.4 * 1.5, about 23.6.
float TouchLayout::PixelsPerMm(float displayDpi, float drawablePerWindowPixel, float drawableHeight) {
    if (displayDpi > 0.0f) return displayDpi / kMmPerInch * std::max(drawablePerWindowPixel, 1e-3f);
    return kReferenceDpi / kMmPerInch * std::max(drawableHeight, 1.0f) / 720.0f;
}

TouchLayout::Placed TouchLayout::Place(std::string_view id, const ControlSettings::Placement& planned,
                                       float plannedRadiusMm) const {
    ControlSettings::Placement place = planned;
    float scale = 1;
    float opacity = 1;
    if (auto it = profile_.controls.find(id); it != profile_.controls.end()) {
        place = it->second.place;
        scale = it->second.scale;
        opacity = it->second.opacity;
    }
    const bool left = OnLeft(place.corner) != profile_.mirrored;
    const Vec2 offset = place.atMm * pixelsPerMm_;
    const Vec2 max = usable_.max();
    const Vec2 center(left ? usable_.min.x + offset.x : max.x - offset.x,
                      OnBottom(place.corner) ? usable_.min.y + offset.y : max.y - offset.y);
    return Placed{center, plannedRadiusMm * scale * pixelsPerMm_, opacity};
}

void TouchLayout::SetProfile(TouchLayoutProfile profile) {
    profile_ = std::move(profile);
    Arrange(usable_, pixelsPerMm_);
}

void TouchLayout::Arrange(const Rect& usable, float pixelsPerMm) {
    usable_ = usable;
    pixelsPerMm_ = pixelsPerMm;
    opacity_.assign(buttons_.size() + 1, 1.0f);
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ControlSettings::Button& planned = plan_.buttons[i];
        const Placed p = Place(planned.button, planned.place, planned.diameterMm * 0.5f);
        buttons_[i]->area = TouchShape::Circle(p.center, p.radius);
        opacity_[i] = p.opacity;
    }
    if (stick_ != nullptr) {
        const Placed p = Place(TouchLayoutProfile::kStick, plan_.stick->place, plan_.stick->radiusMm);
        stick_->center = p.center;
        stick_->radius = p.radius;
        opacity_.back() = p.opacity;
    }
    if (look_ != nullptr) {
        // The look pad takes the thumb's half that the stick leaves free.
        const bool stickLeft = stick_ == nullptr || stick_->center.x < usable.center().x;
        const float half = usable.size.x * 0.5f;
        look_->area = stick_ == nullptr
                          ? TouchShape::Rectangle(usable.min, usable.size)
                          : TouchShape::Rectangle({usable.min.x + (stickLeft ? half : 0.0f), usable.min.y},
                                                  {half, usable.size.y});
    }
}

bool TouchLayout::OnControl(Vec2 point) const {
    if (stick_ != nullptr && stick_->Contains(point)) return true;
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const TouchButton* b) { return b->Contains(point); });
}

const TouchButton* TouchLayout::Button(std::string_view name) const {
    for (const TouchButton* b : buttons_)
        if (b->button == name) return b;
    return nullptr;
}

void TouchLayout::Paint(UiPainter& painter) const {
    auto faded = [](Color c, float opacity) { return Color(c.r, c.g, c.b, c.a * opacity); };
    if (stick_ != nullptr) {
        const float o = opacity_.back();
        const Rect base = Square(stick_->center, stick_->radius);
        painter.Sprite(base, "circle", faded(kFace, o));
        painter.Sprite(base, "ring", faded(kEdge, o));
        painter.Sprite(Square(stick_->center + stick_->value() * stick_->radius, stick_->radius * 0.4f),
                       "circle", faded(kEdge, o));
    }
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const ControlSettings::Button& planned = plan_.buttons[i];
        const TouchShape& area = buttons_[i]->area;
        const float o = opacity_[i];
        const Color label = faded(kLabel, o);
        const Rect r = Square(area.center, area.radius);
        painter.Sprite(r, "circle", faded(kFace, o));
        painter.Sprite(r, "ring", faded(kEdge, o));
        if (planned.icon.empty()) {
            painter.Text(r, planned.label, 1.6f * pixelsPerMm_, label, TextAlignment::MiddleCenter, true);
            continue;
        }
        // An icon fills the upper middle; a label under it names what the icon shows.
        const float iconRadius = area.radius * (planned.label.empty() ? 0.55f : 0.42f);
        const Vec2 iconCenter = area.center + Vec2(0.0f, planned.label.empty() ? 0.0f : area.radius * 0.18f);
        painter.Sprite(Square(iconCenter, iconRadius), planned.icon, label);
        if (!planned.label.empty())
            painter.Text(Rect{r.min, Vec2(r.size.x, r.size.y * 0.42f)}, planned.label, 1.2f * pixelsPerMm_,
                         label, TextAlignment::MiddleCenter, true);
    }
}

}  // namespace eng
