#include <gtest/gtest.h>

#include <string>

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

}  // namespace
