#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/math/numbers.h"
#include "engine/ui/ui_screen.h"

namespace eng {

void Canvas::Fields(FieldList& f) {
    f("referenceResolution", referenceResolution).Min(0, exclusive);
    f("matchWidthOrHeight", matchWidthOrHeight).Range(0, 1);
    f("sortOrder", sortOrder);
}

void Canvas::Awake() {
    ReportProblems();
    if (world().GetService<UiScreen>() == nullptr)
        LogWarning("Canvas on '" + object().Path() + "': no UI screen, laying out at " +
                   std::to_string(static_cast<int>(UiScreen::kDefaultSize.x)) + "x" +
                   std::to_string(static_cast<int>(UiScreen::kDefaultSize.y)));
}

Rect Canvas::ScreenRect() const {
    const UiScreen* screen = world().GetService<UiScreen>();
    return screen != nullptr ? screen->safeArea() : Rect{Vec2(0.0f), UiScreen::kDefaultSize};
}

float Canvas::ScaleFactor() const {
    // Guards the divisions below; the negated form also catches NaN.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
    const Vec2 screen = ScreenSize();
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // Blending logarithms gives the geometric mean: at 2560x720 against 1280x720 the logs are 1
    // and 0, so a match of 0.5 gives 2^0.5, about 1.41, not 1.5.
    return std::exp2(Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace eng
