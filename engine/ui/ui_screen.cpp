#include "engine/ui/ui_screen.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace eng {

void UiScreen::Install(World& world) {
    world.SetService<UiScreen>(this);
}

void UiScreen::SetSize(Vec2 pixels) {
    // Written as a negation so NaN fails too.
    if (!(pixels.x > 0.0f && pixels.y > 0.0f)) {
        LogWarning("UiScreen: ignoring screen size " + std::to_string(pixels.x) + "x" +
                   std::to_string(pixels.y));
        return;
    }
    size_ = pixels;
}

void UiScreen::SetInsets(ScreenInsets insets) {
    const bool sane = insets.left >= 0 && insets.right >= 0 && insets.top >= 0 && insets.bottom >= 0 &&
                      insets.left + insets.right <= size_.x * 0.75f &&
                      insets.top + insets.bottom <= size_.y * 0.75f;
    if (!sane) {
        LogWarning("UiScreen: ignoring safe-area insets " + std::to_string(insets.left) + "," +
                   std::to_string(insets.top) + "," + std::to_string(insets.right) + "," +
                   std::to_string(insets.bottom) + " on a screen of " + std::to_string(size_.x) + "x" +
                   std::to_string(size_.y));
        insets_ = {};
        return;
    }
    insets_ = insets;
}

Rect UiScreen::safeArea() const {
    return Rect{Vec2(insets_.left, insets_.bottom),
                size_ - Vec2(insets_.left + insets_.right, insets_.top + insets_.bottom)};
}

}  // namespace eng
