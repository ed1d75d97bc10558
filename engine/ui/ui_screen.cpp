/*
 * Offers itself to the world as a service and keeps the last valid screen size.
 */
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

}  // namespace eng
