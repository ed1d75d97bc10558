#pragma once

#include <chrono>

namespace eng {

// Keeps the loop at the display's rate when the buffer swap doesn't wait for it (no vsync, or a
// driver that accepts vsync and ignores it, as offscreen EGL does). A frame that already took
// most of an interval, as one blocked in a vsync swap does, is never delayed further.
class FramePacer {
  public:
    explicit FramePacer(double hertz);
    // Call once per frame, after the swap.
    void Wait();

  private:
    std::chrono::steady_clock::duration interval_;
    std::chrono::steady_clock::time_point frameStart_;
};

}  // namespace eng
