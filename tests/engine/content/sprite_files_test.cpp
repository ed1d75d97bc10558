// Content icons: what a sprite file may say, and how a broken one is named without losing the rest.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/sprite_files.h"
#include "tests/support/temp_dir.h"

namespace {

// One broken file and the single problem it must give. The text in what also becomes the test's
// name, so it has to stay unique within the table.
struct BadSprite {
    const char* what;
    const char* text;
    int line;
    // The path to the value, with indices from 0: polygons[0][1] is the second point of the first
    // outline.
    const char* where;
    const char* message;  // part of it
};

class SpriteFileRefused : public ::testing::TestWithParam<BadSprite> {};

TEST_P(SpriteFileRefused, WithOneProblemAtTheValue) {
    const BadSprite& bad = GetParam();
    std::vector<eng::ContentError> problems;
    // Text that doesn't parse is reported through the same problems list as a wrong value, so both
    // kinds of case can share this test.
    const auto shape =
        eng::SpriteShapeFrom("icon", eng::ParseContentFile("sprites/icon.json", bad.text), problems);
    EXPECT_FALSE(shape.has_value());
    // Stops the test here if the list is empty, since the lines below read problems[0].
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, bad.line) << problems[0].ToString();
    EXPECT_EQ(problems[0].where, bad.where) << problems[0].ToString();
    EXPECT_NE(problems[0].message.find(bad.message), std::string::npos) << problems[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteFileRefused,
    ::testing::Values(BadSprite{"not JSON", "{\"polygons\": [", 1, "", ""},
                      BadSprite{"no outlines", "{\n\"size\": 3\n}", 1, "polygons", "found nothing"},
                      BadSprite{"an empty list", "{\n\"polygons\": []\n}", 2, "polygons",
                                "expected an array of 1 to 64"},
                      BadSprite{"a line is no outline", "{\"polygons\": [\n[[0, 0], [1, 1]]\n]}", 2,
                                "polygons[0]", "3 to 256 points"},
                      BadSprite{"a point off the sprite", "{\"polygons\": [[[0, 0],\n[1.5, 0],\n[0, 1]]]}", 2,
                                "polygons[0][1]", "both from -1 to 1, found [1.5, 0]"},
                      BadSprite{"a point of three numbers", "{\"polygons\": [[[0, 0], [1, 0], [0, 1, 2]]]}",
                                1, "polygons[0][2]", "expected [x, y]"},
                      BadSprite{"a word for a number", "{\"polygons\": [[[0, 0], [1, 0], [0, \"up\"]]]}", 1,
                                "polygons[0][2]", "expected [x, y]"}),
    [](const auto& info) {
        std::string name = info.param.what;
        // Test names can't hold spaces or punctuation, so "not JSON" becomes "not_JSON". The cast
        // is needed because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SpriteFiles, AFolderKeepsItsGoodSpritesAndNamesTheBrokenOne) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sprites");
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // the folder is loaded.
    std::ofstream(dir.path() / "sprites" / "ring.json")
        << R"({"polygons": [[[-1, -1], [1, -1], [1, 1], [-1, 1]], [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]]})";
    std::ofstream(dir.path() / "sprites" / "broken.json") << R"({"polygons": 3})";
    // A file with another extension gives neither a shape nor a problem.
    std::ofstream(dir.path() / "sprites" / "notes.txt") << "not a sprite";
    std::vector<eng::ContentError> problems;
    const std::vector<eng::SpriteShape> shapes = eng::LoadSpriteShapes(dir.path(), problems);
    ASSERT_EQ(shapes.size(), 1u);
    // The JSON holds no name; it comes from the file name without its extension.
    EXPECT_EQ(shapes[0].name, "ring");
    ASSERT_EQ(shapes[0].polygons.size(), 2u);
    // Second outline, third point: outlines and points keep the order of the file.
    EXPECT_EQ(shapes[0].polygons[1][2], eng::Vec2(0.5f, 0.5f));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].file.find("broken.json"), std::string::npos);

    // A fresh list, because problems already holds the entry for the broken file.
    std::vector<eng::ContentError> none;
    EXPECT_TRUE(eng::LoadSpriteShapes(dir.path() / "elsewhere", none).empty());
    EXPECT_TRUE(none.empty()) << "a content folder without sprites simply has none";
}

}  // namespace
