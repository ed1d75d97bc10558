#include "tools/texture_generator/texture_recipes.h"

#include <algorithm>
#include <cmath>

namespace textures {

namespace {

// Integer hash noise: the same texel gives the same value on every machine.
float Hash(int x, int y, int seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// Smooth value noise that tiles every `period` cells, so the picture repeats without a seam.
float Noise(float u, float v, int period, int seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    auto at = [&](int i, int j) {
        return Hash(((i % period) + period) % period, ((j % period) + period) % period, seed);
    };
    const float sx = fx * fx * (3.0f - 2.0f * fx), sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
    const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
    return top + (bottom - top) * sy;
}

float Grain(float u, float v, int seed) {
    return 0.5f * Noise(u, v, 8, seed) + 0.3f * Noise(u, v, 32, seed + 1) + 0.2f * Noise(u, v, 128, seed + 2);
}

Rgb Grey(float l) {
    return {l, l, l};
}

Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

bool Inside(float x, float lo, float hi) {
    return x >= lo && x < hi;
}

// A window in a one-storey tile: glass with a light frame and a sill; false outside it.
bool Window(float u, float v, Rgb& out) {
    constexpr float kLeft = 0.32f, kRight = 0.68f, kBottom = 0.28f, kTop = 0.78f, kFrame = 0.025f;
    if (Inside(u, kLeft - 0.03f, kRight + 0.03f) && Inside(v, kBottom - 0.04f, kBottom)) {
        out = Grey(0.9f);  // the sill
        return true;
    }
    if (!Inside(u, kLeft, kRight) || !Inside(v, kBottom, kTop)) return false;
    const bool frame = u < kLeft + kFrame || u > kRight - kFrame || v < kBottom + kFrame ||
                       v > kTop - kFrame || std::fabs(u - 0.5f) < kFrame * 0.5f ||
                       std::fabs(v - 0.58f) < kFrame * 0.5f;
    if (frame) {
        out = Grey(0.92f);
        return true;
    }
    // Sky caught in the upper panes, the room dark below.
    const float sky = std::clamp((v - kBottom) / (kTop - kBottom), 0.0f, 1.0f);
    out = Mix(Rgb{0.10f, 0.12f, 0.16f}, Rgb{0.42f, 0.52f, 0.62f}, sky * sky);
    return true;
}

Rgb Asphalt(float u, float v) {
    const float base = 0.55f + 0.25f * Grain(u, v, 11);
    const float stone = Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize), 12);
    float l = base + (stone > 0.94f ? 0.25f : stone < 0.05f ? -0.2f : 0.0f);
    // A crack wandering across the tile.
    const float crack =
        std::fabs(v - 0.35f - 0.12f * std::sin(u * 6.2831853f * 2.0f) - 0.05f * Noise(u, v, 16, 13));
    if (crack < 0.006f) l -= 0.25f;
    return Grey(l);
}

Rgb RoadPaint(float u, float v) {
    // Worn paint: the asphalt shows through in patches.
    const float wear = Noise(u, v, 16, 21) * 0.6f + Noise(u, v, 64, 22) * 0.4f;
    return wear > 0.72f ? Scale(Asphalt(u, v), 0.55f) : Grey(0.88f + 0.1f * Grain(u, v, 23));
}

Rgb Kerb(float u, float v) {
    // Square paving slabs of half a tile with a darker joint, each its own shade.
    const float su = u * 2.0f, sv = v * 2.0f;
    const int i = static_cast<int>(su), j = static_cast<int>(sv);
    const float fu = su - static_cast<float>(i), fv = sv - static_cast<float>(j);
    const float joint = std::min({fu, 1.0f - fu, fv, 1.0f - fv});
    const float shade = 0.78f + 0.12f * Hash(i, j, 31);
    if (joint < 0.02f) return Grey(0.5f);
    return Grey(shade + 0.12f * (Grain(u, v, 32) - 0.5f) - (joint < 0.04f ? 0.08f : 0.0f));
}

Rgb Brick(float u, float v) {
    Rgb glass{};
    if (Window(u, v, glass)) return glass;
    // Sixteen courses to the storey, every other one shifted by half a brick.
    constexpr int kCourses = 16, kBricks = 6;
    const float row = v * kCourses;
    const int course = static_cast<int>(row);
    const float col = u * kBricks + (course % 2 == 0 ? 0.0f : 0.5f);
    const int brick = static_cast<int>(std::floor(col));
    const float fr = row - static_cast<float>(course), fc = col - std::floor(col);
    if (fr < 0.14f || fc < 0.05f) return Grey(0.93f);  // mortar
    const float shade = 0.62f + 0.22f * Hash((brick % kBricks + kBricks) % kBricks, course, 41);
    const float l = shade + 0.1f * (Grain(u, v, 42) - 0.5f);
    return {l, l * 0.93f, l * 0.88f};
}

Rgb Plaster(float u, float v) {
    Rgb glass{};
    if (Window(u, v, glass)) return glass;
    float l = 0.86f + 0.1f * (Grain(u, v, 51) - 0.5f);
    if (v < 0.04f) l -= 0.12f;                   // a band at the floor line
    if (Noise(u, v, 4, 52) > 0.78f) l -= 0.06f;  // weathered patches
    return Grey(l);
}

Rgb Concrete(float u, float v) {
    float l = 0.74f + 0.16f * (Grain(u, v, 61) - 0.5f);
    // Panel seams and the shutter bolt holes of cast concrete.
    const float fu = u * 2.0f - std::floor(u * 2.0f), fv = v * 2.0f - std::floor(v * 2.0f);
    if (std::min({fu, 1.0f - fu, fv, 1.0f - fv}) < 0.012f) l -= 0.2f;
    const float hu = fu * 3.0f - std::floor(fu * 3.0f) - 0.5f, hv = fv * 3.0f - std::floor(fv * 3.0f) - 0.5f;
    if (hu * hu + hv * hv < 0.004f) l -= 0.06f;
    const float stain = Noise(u, v, 4, 62);
    return Grey(l - (stain > 0.7f ? 0.08f : 0.0f));
}

Rgb Metal(float u, float v) {
    // Brushed along u, with ribs and a few scratches.
    const float brush = Noise(u * 0.1f, v, 64, 71);
    float l = 0.8f + 0.12f * (brush - 0.5f);
    const float rib = v * 8.0f - std::floor(v * 8.0f);
    if (rib < 0.06f) l += 0.1f;
    if (rib > 0.94f) l -= 0.12f;
    if (Hash(static_cast<int>(u * 32.0f), static_cast<int>(v * kSize), 72) > 0.995f) l += 0.15f;
    return Grey(l);
}

Rgb Cloth(float u, float v) {
    // A plain weave: threads over and under, with a slight twill of noise.
    constexpr float kThreads = 32.0f;
    const float x = u * kThreads, y = v * kThreads;
    const bool over = (static_cast<int>(x) + static_cast<int>(y)) % 2 == 0;
    const float fx = x - std::floor(x), fy = y - std::floor(y);
    const float thread = over ? std::sin(fx * 3.14159f) : std::sin(fy * 3.14159f);
    return Grey(0.72f + 0.18f * thread + 0.08f * (Grain(u, v, 81) - 0.5f));
}

Rgb Wood(float u, float v) {
    // Four planks with rings stretched along them and dark gaps between.
    constexpr int kPlanks = 4;
    const float p = v * kPlanks;
    const int plank = static_cast<int>(p);
    const float fp = p - static_cast<float>(plank);
    if (fp < 0.04f) return Grey(0.3f);
    const float rings =
        std::sin((u * 3.0f + Noise(u, v, 4, 91 + plank) * 0.8f + fp * 0.6f) * 12.0f) * 0.5f + 0.5f;
    const float l = 0.7f + 0.12f * rings + 0.1f * Hash(plank, 0, 92) - 0.05f;
    return {l, l * 0.86f, l * 0.7f};
}

}  // namespace

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> kRecipes{
        {"asphalt", Asphalt}, {"road_paint", RoadPaint}, {"kerb", Kerb},
        {"brick", Brick},     {"plaster", Plaster},      {"concrete", Concrete},
        {"metal", Metal},     {"cloth", Cloth},          {"wood", Wood},
    };
    return kRecipes;
}

std::vector<std::uint8_t> Draw(const Recipe& recipe) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(kSize) * kSize * 4);
    auto byte = [](float c) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / kSize;
            const float v = 1.0f - (static_cast<float>(y) + 0.5f) / kSize;  // row 0 is the top
            const Rgb c = recipe.colour(u, v);
            std::uint8_t* px = &rgba[(static_cast<size_t>(y) * kSize + x) * 4];
            px[0] = byte(c.r);
            px[1] = byte(c.g);
            px[2] = byte(c.b);
            px[3] = 255;
        }
    return rgba;
}

}  // namespace textures
