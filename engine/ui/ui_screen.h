#pragma once

#include "engine/math/types.h"

namespace eng {

class World;

// The screen the canvases fill, in pixels. The window sets the size when it opens and whenever it
// changes; headless runs keep the reference 1280x720. Created before the world's scenes and
// destroyed after the world.
class UiScreen {
  public:
    static constexpr Vec2 kDefaultSize{1280.0f, 720.0f};

    void Install(World& world);

    Vec2 size() const { return size_; }
    // A size that is not positive is logged and ignored.
    void SetSize(Vec2 pixels);

  private:
    Vec2 size_ = kDefaultSize;
};

}  // namespace eng
