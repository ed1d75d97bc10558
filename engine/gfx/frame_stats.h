#pragma once

#include <string>

namespace eng {

// What one frame cost the renderer. Draw calls and triangles are counted at submission, so they
// are what the GPU was asked for, instancing included.
struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshInstances = 0;
    double buildMs = 0.0;   // CPU: culling, batching and interface geometry
    double submitMs = 0.0;  // CPU: the frame's GL calls, up to the buffer swap
};

// Averages frames and hands back one line a second of real time (behind `--stats`).
class StatsReport {
  public:
    // The line to print when a second has passed since the last one, else an empty string.
    std::string Add(const FrameStats& frame, double realSeconds);

  private:
    FrameStats sum_;
    int frames_ = 0;
    double since_ = -1.0;  // real time the current second began; negative before the first frame
};

}  // namespace eng
