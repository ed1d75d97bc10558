#include "engine/ui/ui_rect.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/ui/canvas.h"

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
    if (canvas == nullptr && !reportedNoCanvas_) {
        reportedNoCanvas_ = true;
        LogWarning("UiRect on '" + object().Path() + "' has no Canvas above it: laid out in unscaled pixels");
    }
    const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
    const Vec2 anchorLow = parent.min + parent.size * anchorMin;
    const Vec2 anchorHigh = parent.min + parent.size * anchorMax;
    const Vec2 size = anchorHigh - anchorLow + sizeDelta * scale;
    const Vec2 pivotAt = anchorLow + (anchorHigh - anchorLow) * pivot + anchoredPosition * scale;
    return Rect{pivotAt - size * pivot, size};
}

}  // namespace eng
