/*
 * Works out a widget's screen rectangle on demand by asking its parent's rectangle first, up the
 * hierarchy to a canvas. Nothing is cached, so moves and scale changes show at the next query. A
 * grid on the direct parent replaces the anchor layout.
 */
#include "engine/ui/ui_rect.h"

#include <algorithm>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"

namespace eng {

void UiRect::Fields(FieldList& f) {
    f("anchorMin", anchorMin).Range(0, 1);
    f("anchorMax", anchorMax).Range(0, 1);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

void UiRect::Validate(std::vector<std::string>& problems) const {
    if (anchorMax.x < anchorMin.x || anchorMax.y < anchorMin.y)
        problems.push_back("anchorMax: expected at least anchorMin on both axes");
}

// The rectangle this one is laid out in, and the canvas that scales it.
Rect UiRect::ParentRect(const Canvas*& canvas) const {
    // Ancestors with neither a Canvas nor a UiRect are passed through. The canvas is tested first,
    // so it wins on an object that has both.
    for (Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        const SceneObject& o = t->object();
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            canvas = c;
            return c->ScreenRect();
        }
        if (const UiRect* r = o.GetComponent<UiRect>()) {
            canvas = o.GetComponentInParent<Canvas>();
            return r->ScreenRect();
        }
    }
    canvas = nullptr;
    return Rect{};
}

Rect UiRect::ScreenRect() const {
    if (const Canvas* own = object().GetComponent<Canvas>()) return own->ScreenRect();
    const Canvas* canvas = nullptr;
    const Rect parent = ParentRect(canvas);
    // The flag is mutable because this const query would otherwise log on every call.
    if (canvas == nullptr && !reportedNoCanvas_) {
        reportedNoCanvas_ = true;
        LogWarning("UiRect on '" + object().Path() + "' has no Canvas above it: laid out in unscaled pixels");
    }
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const Vec2 own(transform().localScale.x, transform().localScale.y);
    if (const Transform* up = transform().parent())
        if (const auto* grid = up->object().GetComponent<GridLayout>()) {
            // A child with no slot, such as an inactive one, gets -1 and is measured in the first
            // cell.
            const Rect cell = grid->CellRect(parent, std::max(grid->SlotOf(object()), 0), scale);
            const Vec2 scaled = cell.size * own;
            return Rect{cell.center() - scaled * 0.5f, scaled};
        }
    const Vec2 anchorLow = parent.min + parent.size * anchorMin;
    const Vec2 anchorHigh = parent.min + parent.size * anchorMax;
    // Only the canvas scale applies to sizeDelta; an ancestor's own scale reaches this rectangle
    // through the anchors' span alone.
    const Vec2 size = anchorHigh - anchorLow + sizeDelta * scale;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    // The object's own scale grows or shrinks it about its pivot (a pulsing highlight).
    const Vec2 scaled = size * own;
    // In a parent 1000 wide starting at 0, default anchors, pivot and size at canvas scale 2 span
    // 400 to 600; an own scale of 1.08 widens that to 392 to 608.
    return Rect{pivotAt - scaled * pivot, scaled};
}

}  // namespace eng
