#pragma once

#include <deque>

#include "engine/gfx/gl_api.h"

namespace eng {

// Keeps the CPU at most a couple of frames ahead of the GPU: a fence goes in after each frame,
// and before a frame starts the oldest fence is waited for once that many are outstanding. Without
// it a driver with no vsync (offscreen, the software renderer, a phone with pacing off) queues
// frames without bound, and its memory with them. Main thread, with the context current.
class FramesInFlight {
  public:
    static constexpr int kMaxFrames = 2;

    explicit FramesInFlight(const GlApi& gl) : gl_(gl) {}
    ~FramesInFlight();
    FramesInFlight(const FramesInFlight&) = delete;
    FramesInFlight& operator=(const FramesInFlight&) = delete;

    // Before drawing a frame: returns once fewer than kMaxFrames frames are still on the GPU.
    void WaitForRoom();
    // After submitting (swapping) a frame.
    void Submitted();
    int inFlight() const { return static_cast<int>(fences_.size()); }

  private:
    const GlApi& gl_;
    std::deque<GLsync> fences_;  // oldest first
    bool reportedTimeout_ = false;
};

}  // namespace eng
