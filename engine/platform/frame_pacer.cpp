#include "engine/platform/frame_pacer.h"

#include <thread>

namespace eng {

FramePacer::FramePacer(double hertz)
    : interval_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(1.0 / (hertz > 1.0 ? hertz : 60.0)))),
      frameStart_(std::chrono::steady_clock::now()) {}

void FramePacer::Wait() {
    const auto now = std::chrono::steady_clock::now();
    const auto elapsed = now - frameStart_;
    // Below 90% of an interval the swap evidently didn't wait for the display.
    if (elapsed < interval_ * 9 / 10) std::this_thread::sleep_for(interval_ - elapsed);
    frameStart_ = std::chrono::steady_clock::now();
}

}  // namespace eng
