// Draws the town's surface textures: small tiling pictures made from hashed noise and a few
// shapes, so the content carries no picture whose origin anyone has to vouch for. Run it after
// changing a recipe and commit what it writes:
//   texture_generator content/textures
// Every texture is mostly light and unsaturated: content tints it with a renderer's colour, so one
// brick picture serves a red and a yellow building alike.
#include <stb_image_write.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/texture_generator/texture_recipes.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: texture_generator OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    for (const textures::Recipe& recipe : textures::Recipes()) {
        const std::vector<std::uint8_t> rgba = textures::Draw(recipe);
        const std::string file = (out / (recipe.name + ".png")).string();
        if (stbi_write_png(file.c_str(), textures::kSize, textures::kSize, 4, rgba.data(),
                           textures::kSize * 4) == 0) {
            std::fprintf(stderr, "texture_generator: cannot write %s\n", file.c_str());
            return 1;
        }
        std::printf("wrote %s\n", file.c_str());
    }
    return 0;
}
