#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace textures {

inline constexpr int kSize = 128;  // texels on a side; textures.json says the same

struct Rgb {
    float r, g, b;
};

// One texture: its file name and its colour at each texel (u, v from 0 to 1 across the tile, v up).
struct Recipe {
    std::string name;
    std::function<Rgb(float u, float v)> colour;
};

const std::vector<Recipe>& Recipes();

// The recipe drawn at kSize, RGBA, the top row first (as PNG rows run).
std::vector<std::uint8_t> Draw(const Recipe& recipe);

}  // namespace textures
