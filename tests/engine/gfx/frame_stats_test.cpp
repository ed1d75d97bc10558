/*
 * Feeds timed frames to a report that stays silent until a second has passed, then returns one
 * line of averages.
 */
#include <gtest/gtest.h>

#include "engine/gfx/frame_stats.h"

namespace {

TEST(StatsReport, OneLineASecondWithTheAveragesOfItsFrames) {
    eng::StatsReport report;
    eng::FrameStats a{10, 1000, 40, 0.5, 1.0};
    eng::FrameStats b{20, 3000, 60, 1.5, 3.0};
    EXPECT_EQ(report.Add(a, 10.0), "");
    EXPECT_EQ(report.Add(b, 10.5), "");
    const std::string line = report.Add(b, 11.0);
    // Averages of a, b and b, with counts cut to whole numbers: 50 / 3 draw calls prints as 16.
    EXPECT_NE(line.find("16 draw calls, 2333 triangles, 53 mesh instances, build 1.167 ms, submit 2.333 ms"),
              std::string::npos)
        << line;
    EXPECT_EQ(report.Add(a, 11.5), "") << "the next second starts afresh";
}

}  // namespace
