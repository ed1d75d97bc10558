#pragma once

#include "engine/math/types.h"
#include "engine/ui/rect.h"

namespace eng {

class World;

// Pixels kept clear at each edge of the screen: a notch, rounded corners, a system bar.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
};

// The screen the canvases fill, in pixels. The window sets the size when it opens and whenever it
// changes; headless runs keep the reference 1280x720. Canvases lay out inside the safe area: the
// screen less its insets. Created before the world's scenes and destroyed after the world.
class UiScreen {
  public:
    static constexpr Vec2 kDefaultSize{1280.0f, 720.0f};

    void Install(World& world);

    Vec2 size() const { return size_; }
    // A size that is not positive is logged and ignored.
    void SetSize(Vec2 pixels);
    // Insets that would leave less than a quarter of the screen either way are logged and ignored.
    void SetInsets(ScreenInsets insets);
    // The usable part of the screen (bottom-left origin).
    Rect safeArea() const;

  private:
    Vec2 size_ = kDefaultSize;
    ScreenInsets insets_;
};

}  // namespace eng
