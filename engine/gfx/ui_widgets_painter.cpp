/*
 * Each widget is matched to its kind and turned into painter calls, and the order of the walk
 * becomes the order of the vertices, so later widgets cover earlier ones. Nothing is kept between
 * calls: pressed state is asked through the callback, and tints multiply or replace colours at the
 * moment of painting.
 */
#include "engine/gfx/ui_widgets_painter.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_pointer_router.h"
#include "engine/ui/ui_rect.h"

namespace eng {

namespace {

constexpr Color kPressedTint{0.75f, 0.75f, 0.75f, 1.0f};
constexpr Color kDisabledTint{0.75f, 0.75f, 0.75f, 0.5f};
constexpr int kBoldFrom = 24;  // canvas units

Color Look(const UiSelectable* selectable, const PressedTest& isPressed) {
    if (selectable == nullptr) return Color(1.0f);
    // Tested before the press, so a disabled control looks disabled even while a pointer holds it.
    if (!selectable->interactable) return kDisabledTint;
    return isPressed(*selectable) ? kPressedTint : Color(1.0f);
}

void PaintImage(const Image& image, UiPainter& painter, const PressedTest& isPressed) {
    const Rect rect = image.ScreenRect();
    // Taken before painting, so that Rotate turns this image's vertices and no earlier ones.
    const size_t mark = painter.mark();
    const Color look = Look(image.object().GetComponent<UiSelectable>(), isPressed);
    painter.FilledSprite(rect, image.sprite, image.color * look, image.fillMethod, image.fillAmount());
    // Direction arrows and dials turn with their object.
    const Quat rotation = image.transform().rotation();
    // w is the cosine of half the angle, so turns under about half a degree are skipped. The
    // absolute value is needed because a quaternion and its negative are the same rotation.
    if (std::fabs(rotation.w) < 0.99999f) {
        const UiRect* r = image.rect();
        painter.Rotate(mark, rect.min + rect.size * (r != nullptr ? r->pivot : Vec2(0.5f)), rotation);
    }
}

void PaintText(const Text& text, UiPainter& painter) {
    const Canvas* canvas = text.object().GetComponentInParent<Canvas>();
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    // The size is scaled to screen pixels, but bold is chosen from the unscaled size, so a label
    // keeps its weight on every screen.
    painter.Text(text.ScreenRect(), text.text, static_cast<float>(text.fontSize) * scale, text.color,
                 text.alignment, text.fontSize >= kBoldFrom);
}

void PaintSlider(const Slider& slider, UiPainter& painter, const PressedTest& isPressed) {
    const Rect rect = slider.ScreenRect();
    const float fade = slider.interactable ? 1.0f : 0.5f;
    // The fill's width and also the handle's centre: a value of 0.25 on a 200 pixel track gives
    // 50. At either end half of the handle sticks out past the track.
    const float at = slider.normalizedValue() * rect.size.x;
    painter.Sprite(rect, "rounded_rect", Color(0.08f, 0.09f, 0.11f, 0.7f * fade));
    painter.Sprite(Rect{rect.min, {at, rect.size.y}}, "rounded_rect", Color(0.3f, 0.68f, 1.0f, fade));
    const float handle = rect.size.y * 1.4f;
    const Vec2 center(rect.min.x + at, rect.center().y);
    painter.Sprite(Rect{center - Vec2(handle * 0.5f), Vec2(handle)}, "circle", Look(&slider, isPressed));
}

}  // namespace

void PaintWidgets(const World& world, UiPainter& painter, const PressedTest& isPressed) {
    for (const UiWidget* widget : WidgetsInDrawOrder(world)) {
        // A widget of another kind matches no branch and paints nothing.
        if (const auto* image = dynamic_cast<const Image*>(widget))
            PaintImage(*image, painter, isPressed);
        else if (const auto* text = dynamic_cast<const Text*>(widget))
            PaintText(*text, painter);
        else if (const auto* slider = dynamic_cast<const Slider*>(widget))
            PaintSlider(*slider, painter, isPressed);
    }
}

}  // namespace eng
