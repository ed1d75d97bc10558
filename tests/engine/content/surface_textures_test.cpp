// The texture list: what it may say, and how a broken entry is named without losing the rest.
#include "engine/content/surface_textures.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct BadList {
    const char* what;
    const char* list;
    const char* message;  // part of the one problem
    size_t kept;          // good textures still loaded
};

class SurfaceTextureList : public ::testing::TestWithParam<BadList> {};

TEST_P(SurfaceTextureList, NamesTheProblemOnceAndKeepsTheRest) {
    const BadList& bad = GetParam();
    test::TempDir dir;
    fs::create_directories(dir.path() / "textures");
    fs::copy_file(fs::path(FPS_SOURCE_DIR) / "content/textures/brick.png", dir.path() / "textures/brick.png");
    std::ofstream(dir.path() / "textures" / "bad.png") << "not a picture";
    std::ofstream(dir.path() / "textures" / "textures.json") << bad.list;
    std::vector<eng::ContentError> problems;
    const auto textures = eng::LoadSurfaceTextures(dir.path(), problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].ToString().find(bad.message), std::string::npos) << problems[0].ToString();
    EXPECT_EQ(textures.size(), bad.kept);
    for (const eng::SurfaceTexture& t : textures) {
        EXPECT_EQ(t.size, 128);
        EXPECT_EQ(t.rgba.size(), 128u * 128u * 4u);
    }
}

#define GOOD R"({"name": "brick", "file": "brick.png", "metres": 4})"
INSTANTIATE_TEST_SUITE_P(
    Cases, SurfaceTextureList,
    ::testing::Values(BadList{"not JSON", "{\"size\": ", "", 0},
                      BadList{"a size that is no power of two", R"({"size": 100, "textures": [)" GOOD "]}",
                              "size: expected a power of two from 16 to 512, found 100", 0},
                      BadList{"a picture of another size", R"({"size": 64, "textures": [)" GOOD "]}",
                              "brick.png: expected 64x64 pixels, found 128x128", 0},
                      BadList{"a file outside the folder",
                              R"({"size": 128, "textures": [)" GOOD
                              R"(, {"name": "up", "file": "../brick.png", "metres": 1}]})",
                              "textures[1]: file: expected a .png name in textures/", 1},
                      BadList{"a picture that does not decode",
                              R"({"size": 128, "textures": [)" GOOD
                              R"(, {"name": "bad", "file": "bad.png", "metres": 1}]})",
                              "bad.png: cannot read the picture", 1},
                      BadList{"a missing picture",
                              R"({"size": 128, "textures": [)" GOOD
                              R"(, {"name": "gone", "file": "gone.png", "metres": 1}]})",
                              "gone.png: cannot read the picture", 1},
                      BadList{"no tile size",
                              R"({"size": 128, "textures": [)" GOOD
                              R"(, {"name": "tile", "file": "brick.png", "metres": 0}]})",
                              "textures[1]: metres: expected > 0, found 0", 1},
                      BadList{"a name twice", R"({"size": 128, "textures": [)" GOOD ", " GOOD "]}",
                              "textures[1]: a second texture named 'brick'", 1}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SurfaceTextures, AFolderWithoutTexturesHasNone) {
    test::TempDir dir;
    std::vector<eng::ContentError> problems;
    EXPECT_TRUE(eng::LoadSurfaceTextures(dir.path(), problems).empty());
    EXPECT_TRUE(problems.empty());
}

}  // namespace
