// The committed pictures are the ones the recipes draw: a recipe changed without running the
// generator (or a picture edited by hand) shows up here.
#include <gtest/gtest.h>

#include "engine/content/surface_textures.h"
#include "tools/texture_generator/texture_recipes.h"

namespace {

TEST(TextureRecipes, TheCommittedPicturesAreWhatTheRecipesDraw) {
    std::vector<eng::ContentError> problems;
    const auto shipped = eng::LoadSurfaceTextures(FPS_SOURCE_DIR "/content", problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(shipped.size(), textures::Recipes().size());
    for (const textures::Recipe& recipe : textures::Recipes()) {
        SCOPED_TRACE(recipe.name);
        const eng::SurfaceTexture* found = nullptr;
        for (const eng::SurfaceTexture& t : shipped)
            if (t.name == recipe.name) found = &t;
        ASSERT_NE(found, nullptr) << "listed in content/textures/textures.json";
        EXPECT_EQ(found->size, textures::kSize);
        EXPECT_TRUE(found->rgba == textures::Draw(recipe)) << "run tools/texture_generator again";
    }
}

}  // namespace
