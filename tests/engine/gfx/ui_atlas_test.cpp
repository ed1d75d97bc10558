#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"

#include "engine/gfx/sprite_masks.h"
#include "engine/gfx/ui_atlas.h"

namespace {

// Each built-in sprite has a region of its own inside the texture: a new sprite past the first
// row once drew over the fonts and the sprites beside it.
TEST(UiAtlas, EverySpriteHasItsOwnRegionInsideTheTexture) {
    const eng::UiAtlas atlas;
    const auto names = eng::BuiltInSpriteNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(std::string(names[i]));
        const eng::AtlasRegion& a = atlas.Sprite(names[i]);
        EXPECT_GT(a.uvMax.x, a.uvMin.x);
        EXPECT_GT(a.uvMax.y, a.uvMin.y);
        EXPECT_GE(a.uvMin.x, 0.0f);
        EXPECT_GE(a.uvMin.y, 0.0f);
        EXPECT_LE(a.uvMax.x, 1.0f);
        EXPECT_LE(a.uvMax.y, 1.0f);
        for (std::size_t j = 0; j < i; ++j) {
            const eng::AtlasRegion& b = atlas.Sprite(names[j]);
            const bool apart = a.uvMin.x >= b.uvMax.x || b.uvMin.x >= a.uvMax.x || a.uvMin.y >= b.uvMax.y ||
                               b.uvMin.y >= a.uvMax.y;
            EXPECT_TRUE(apart) << "overlaps " << names[j];
        }
    }
}

std::uint8_t At(const std::vector<std::uint8_t>& mask, int size, int column, int row) {
    return mask[static_cast<std::size_t>(row) * size + column];
}

// Outlines are filled by the even-odd rule with antialiased edges: a frame of two squares is
// solid between them, empty inside, and half covered where an edge halves a pixel.
TEST(UiAtlas, OutlinesFillByTheEvenOddRule) {
    const std::vector<std::vector<eng::Vec2>> frame{
        {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}};
    constexpr int kSize = 16;
    const std::vector<std::uint8_t> mask = eng::DrawOutlineMask(frame, kSize);
    ASSERT_EQ(mask.size(), static_cast<std::size_t>(kSize * kSize));
    EXPECT_EQ(At(mask, kSize, 1, 1), 255) << "between the squares";
    EXPECT_EQ(At(mask, kSize, 8, 8), 0) << "the hole";
    EXPECT_EQ(At(mask, kSize, 0, 8), 255) << "the outer edge lies on the sprite's border";

    // A triangle's slanted edge halves the pixels it crosses: partly covered, neither full nor empty.
    const std::vector<std::uint8_t> wedge = eng::DrawOutlineMask({{{-1, -1}, {1, -1}, {1, 1}}}, 2);
    EXPECT_EQ(At(wedge, 2, 1, 1), 255);
    EXPECT_EQ(At(wedge, 2, 0, 0), 0);
    EXPECT_GT(At(wedge, 2, 0, 1), 64);
    EXPECT_LT(At(wedge, 2, 0, 1), 192);
    EXPECT_TRUE(eng::DrawOutlineMask(frame, 0).empty());
}

// The content's icons take regions of their own after the built-in ones; one that would hide a
// built-in shape is left out with one line, and the built-in one still draws.
TEST(UiAtlas, ContentSpritesJoinTheBuiltInOnesWithoutReplacingThem) {
    const std::vector<eng::SpriteShape> content{
        {"medkit", {{{-1, -0.3f}, {1, -0.3f}, {1, 0.3f}, {-1, 0.3f}}}},
        {"circle", {{{-1, -1}, {1, -1}, {0, 1}}}}};
    eng::LogCapture log;
    const eng::UiAtlas atlas({}, content);
    EXPECT_EQ(log.Count("the content sprite \"circle\" takes a built-in name"), 1);
    EXPECT_FALSE(log.Contains("no sprite named"));
    const eng::AtlasRegion& medkit = atlas.Sprite("medkit");
    EXPECT_FALSE(log.Contains("no sprite named")) << "the content sprite is found by its name";
    for (std::string_view name : eng::BuiltInSpriteNames()) {
        const eng::AtlasRegion& builtIn = atlas.Sprite(name);
        EXPECT_TRUE(medkit.uvMin.x >= builtIn.uvMax.x || builtIn.uvMin.x >= medkit.uvMax.x ||
                    medkit.uvMin.y >= builtIn.uvMax.y || builtIn.uvMin.y >= medkit.uvMax.y)
            << "overlaps " << name;
    }
    // The bar across the middle is in the texture: its centre texel is covered, its top is not.
    const auto texel = [&](float u, float v) {
        return atlas.pixels()[static_cast<std::size_t>(v * eng::UiAtlas::kSize) * eng::UiAtlas::kSize +
                              static_cast<std::size_t>(u * eng::UiAtlas::kSize)];
    };
    const eng::Vec2 centre = (medkit.uvMin + medkit.uvMax) * 0.5f;
    EXPECT_EQ(texel(centre.x, centre.y), 255);
    EXPECT_EQ(texel(centre.x, medkit.uvMin.y + 0.002f), 0);
}

}  // namespace
