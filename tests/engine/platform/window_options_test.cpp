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

struct SafeAreaCase {
    const char* text;
    bool accepted;
    float left = 0, top = 0, right = 0, bottom = 0;
};

TEST(SafeAreaText, ParsesFourInsetsInPixels) {
    const SafeAreaCase cases[] = {
        {"88,0,0,21", true, 88, 0, 0, 21},
        {"0,0,0,0", true, 0, 0, 0, 0},
        {"10.5,1,2,3", true, 10.5f, 1, 2, 3},
        {"88,0,0", false},
        {"88,0,0,21,4", false},
        {"-1,0,0,0", false},
        {"a,b,c,d", false},
        {"1,2,3,4x", false},
        {"", false},
        {"nan,0,0,0", false},
        {"1e9,0,0,0", false},
    };
    for (const SafeAreaCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto insets = eng::ParseSafeArea(c.text, error);
        ASSERT_EQ(insets.has_value(), c.accepted) << error;
        if (!insets) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(insets->left, c.left);
        EXPECT_EQ(insets->top, c.top);
        EXPECT_EQ(insets->right, c.right);
        EXPECT_EQ(insets->bottom, c.bottom);
    }
}

}  // namespace
