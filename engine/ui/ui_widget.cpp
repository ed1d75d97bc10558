/*
 * Takes a widget's place from the UiRect on its own object, looked up on each call.
 */
#include "engine/ui/ui_widget.h"

#include "engine/core/scene_object.h"
#include "engine/ui/ui_rect.h"

namespace eng {

UiRect* UiWidget::rect() const {
    return object().GetComponent<UiRect>();
}

Rect UiWidget::ScreenRect() const {
    const UiRect* r = rect();
    return r == nullptr ? Rect{} : r->ScreenRect();
}

}  // namespace eng
