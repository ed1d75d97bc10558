/*
 * Sums up frames until at least a second has passed, then formats the averages and starts over.
 * Counts use integer division, so 7 draw calls over 2 frames print as 3.
 */
#include "engine/gfx/frame_stats.h"

#include <cstdio>

namespace eng {

std::string StatsReport::Add(const FrameStats& frame, double realSeconds) {
    // The first frame only starts the clock, so it cannot produce a line.
    if (since_ < 0.0) since_ = realSeconds;
    sum_.drawCalls += frame.drawCalls;
    sum_.triangles += frame.triangles;
    sum_.meshInstances += frame.meshInstances;
    sum_.buildMs += frame.buildMs;
    sum_.submitMs += frame.submitMs;
    ++frames_;
    const double elapsed = realSeconds - since_;
    if (elapsed < 1.0) return {};
    char line[200];
    std::snprintf(
        line, sizeof line,
        "render: %.0f fps, %d draw calls, %d triangles, %d mesh instances, build %.3f ms, submit %.3f ms",
        frames_ / elapsed, sum_.drawCalls / frames_, sum_.triangles / frames_, sum_.meshInstances / frames_,
        sum_.buildMs / frames_, sum_.submitMs / frames_);
    *this = StatsReport();
    // The reset left this negative; setting it makes the next second start here rather than at the
    // next frame.
    since_ = realSeconds;
    return line;
}

}  // namespace eng
