/*
 * Feeds screenshot option texts to the parser, one table row at a time, and checks either the file
 * and frame it yields or that it refuses the text and explains why.
 */
#include <gtest/gtest.h>

#include "engine/platform/window_options.h"

namespace {

struct ShotCase {
    const char* name;
    const char* text;
    const char* file;  // null when the text is rejected
    std::int64_t frame;
};

class ScreenshotRequestText : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotRequestText, ParsesFileAtFrame) {
    std::string error;
    const auto request = eng::ParseScreenshotRequest(GetParam().text, error);
    // A refused text leaves no request to look into, so the test ends here once the error message
    // is known to be filled in.
    if (GetParam().file == nullptr) {
        EXPECT_FALSE(request);
        EXPECT_FALSE(error.empty());
        return;
    }
    ASSERT_TRUE(request) << error;
    EXPECT_EQ(request->file, GetParam().file);
    EXPECT_EQ(request->frame, GetParam().frame);
}

// The last @ divides file from frame, so a path may contain one itself. Both sides must be
// present, frames count from 1, and the whole right side must be a number, which is why "6x" is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenshotRequestText,
    ::testing::Values(ShotCase{"FileAtFrame", "shot.png@60", "shot.png", 60},
                      ShotCase{"LastAtSplits", "out/me@home.png@1", "out/me@home.png", 1},
                      ShotCase{"NoFrame", "shot.png", nullptr, 0}, ShotCase{"NoFile", "@60", nullptr, 0},
                      ShotCase{"EmptyFrame", "shot.png@", nullptr, 0},
                      ShotCase{"FrameZero", "shot.png@0", nullptr, 0},
                      ShotCase{"NegativeFrame", "shot.png@-3", nullptr, 0},
                      ShotCase{"TrailingJunk", "shot.png@6x", nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
