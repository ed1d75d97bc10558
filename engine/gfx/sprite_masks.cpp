/*
 * Rasterises shapes into 8-bit coverage masks by counting how many of a pixel's 16 samples fall
 * inside. DrawSpriteMask looks up a named inside test with ShapeNamed and asks it about every
 * sample. DrawOutlineMask takes polygons instead and fills spans between edge crossings, one
 * sample row at a time. Both place samples at the same points and round alike, so their masks
 * match in look.
 */
#include "engine/gfx/sprite_masks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace eng {

namespace {

using Shape = std::function<bool(float x, float y)>;  // x right, y up, both -1..1 across the sprite

// Measures how far the point reaches past the inner box into a corner, per axis. With radius 0.5,
// point (0.9, 0.9) gives 0.4 and 0.4, and 0.32 exceeds 0.25, so it is outside; (0.9, 0.2) gives
// 0.4 and 0 and is inside.
bool RoundedBox(float x, float y, float radius) {
    const float qx = std::max(std::fabs(x) - (1.0f - radius), 0.0f);
    const float qy = std::max(std::fabs(y) - (1.0f - radius), 0.0f);
    return std::fabs(x) <= 1.0f && std::fabs(y) <= 1.0f && qx * qx + qy * qy <= radius * radius;
}

// Each name tested here has to appear in BuiltInSpriteNames as well to be listed. An unmatched
// name yields an empty function, which DrawSpriteMask checks for before calling it.
Shape ShapeNamed(std::string_view name) {
    if (name == "square") return [](float, float) { return true; };
    if (name == "circle") return [](float x, float y) { return x * x + y * y <= 1.0f; };
    if (name == "rounded_rect") return [](float x, float y) { return RoundedBox(x, y, 0.5f); };
    if (name == "ring")
        return [](float x, float y) {
            const float r2 = x * x + y * y;
            return r2 <= 1.0f && r2 >= 0.84f * 0.84f;
        };
    if (name == "arrow")
        return [](float x, float y) {
            // The head narrows from a half-width of 0.9 at y = 0 to a point at y = 1.
            const bool head = y >= 0.0f && y <= 1.0f && std::fabs(x) <= (1.0f - y) * 0.9f;
            const bool shaft = y < 0.0f && y >= -1.0f && std::fabs(x) <= 0.3f;
            return head || shaft;
        };
    if (name == "crosshair")
        return [](float x, float y) {
            const float ax = std::fabs(x), ay = std::fabs(y);
            // The arms start 0.3 from the centre, leaving a gap round the dot.
            const bool vertical = ax <= 0.08f && ay >= 0.3f;
            const bool horizontal = ay <= 0.08f && ax >= 0.3f;
            return vertical || horizontal || x * x + y * y <= 0.1f * 0.1f;
        };
    // Menu faces: an outlined button (not chosen), a striped one (locked), and the small icons.
    if (name == "rounded_frame")
        return
            [](float x, float y) { return RoundedBox(x, y, 0.5f) && !RoundedBox(x * 1.1f, y * 1.1f, 0.45f); };
    // Scaling the point by 1.1 shrinks the inner box to about 0.91 of the sprite, so the border is
    // roughly 0.09 wide.
    if (name == "rounded_stripes")
        return [](float x, float y) {
            // Diagonal bands, filled for 0.2 of every 0.5 in x + y. Adding 4 keeps the argument
            // positive, since fmod takes the sign of its dividend and the pattern would otherwise
            // break where x + y is negative.
            const float band = std::fmod(x + y + 4.0f, 0.5f);
            return RoundedBox(x, y, 0.5f) && (band < 0.2f || !RoundedBox(x * 1.1f, y * 1.1f, 0.45f));
        };
    if (name == "lock")
        return [](float x, float y) {
            const bool body = std::fabs(x) <= 0.7f && y >= -1.0f && y <= 0.1f;
            const float r2 = x * x + (y - 0.1f) * (y - 0.1f);
            // The upper half of a ring centred on the body's top edge.
            const bool shackle = y > 0.1f && r2 <= 0.5f * 0.5f && r2 >= 0.32f * 0.32f;
            return body || shackle;
        };
    if (name == "chevron_left")
        return [](float x, float y) {
            // The centre line has its tip at x = -0.4 for y = 0 and reaches x = 0.32 at |y| = 0.9;
            // 0.22 is the half-thickness measured along x.
            return std::fabs(std::fabs(y) * 0.8f - (x + 0.4f)) <= 0.22f && std::fabs(y) <= 0.9f;
        };
    if (name == "chevron_right")
        return [](float x, float y) {
            return std::fabs(std::fabs(y) * 0.8f - (0.4f - x)) <= 0.22f && std::fabs(y) <= 0.9f;
        };
    if (name == "cross")
        return [](float x, float y) {
            return (std::fabs(x - y) <= 0.3f || std::fabs(x + y) <= 0.3f) && std::fabs(x) <= 0.85f &&
                   std::fabs(y) <= 0.85f;
        };
    return nullptr;
}

}  // namespace

std::span<const std::string_view> BuiltInSpriteNames() {
    // Static storage keeps the returned span valid after the call.
    static constexpr std::array<std::string_view, 12> kNames{
        "square",        "circle",          "rounded_rect", "ring",         "arrow",         "crosshair",
        "rounded_frame", "rounded_stripes", "lock",         "chevron_left", "chevron_right", "cross"};
    return kNames;
}

std::vector<std::uint8_t> DrawSpriteMask(std::string_view name, int size) {
    const Shape inside = ShapeNamed(name);
    if (!inside || size <= 0) return {};
    // 4x4 samples a pixel: smooth edges for any shape that can say what is inside it.
    constexpr int kSamples = 4;
    std::vector<std::uint8_t> mask(static_cast<size_t>(size) * size);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4x4 grid in the pixel: at size 1, x takes
                    // -0.75, -0.25, 0.25 and 0.75. The y line is flipped because row 0 is the top.
                    const float x = ((column + (sx + 0.5f) / kSamples) / size) * 2.0f - 1.0f;
                    const float y = 1.0f - ((row + (sy + 0.5f) / kSamples) / size) * 2.0f;
                    hits += inside(x, y) ? 1 : 0;
                }
            }
            // Adding half the divisor rounds to nearest: 8 hits give 128, and 16 give 255.
            mask[static_cast<size_t>(row) * size + column] =
                static_cast<std::uint8_t>((hits * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
        }
    }
    return mask;
}

std::vector<std::uint8_t> DrawOutlineMask(const std::vector<std::vector<Vec2>>& outlines, int size) {
    if (size <= 0) return {};
    constexpr int kSamples = 4;
    const int samples = size * kSamples;
    std::vector<int> hits(static_cast<size_t>(size) * size, 0);
    std::vector<float> crossings;
    for (int sampleRow = 0; sampleRow < samples; ++sampleRow) {
        const float y = 1.0f - (sampleRow + 0.5f) / samples * 2.0f;
        crossings.clear();
        for (const std::vector<Vec2>& outline : outlines) {
            for (size_t i = 0; i < outline.size(); ++i) {
                const Vec2 a = outline[i];
                // The modulo closes the outline by joining the last point to the first.
                const Vec2 b = outline[(i + 1) % outline.size()];
                // Half-open in y, so a vertex on the sample row counts once.
                if ((a.y <= y) == (b.y <= y)) continue;
                // The edge has one end on each side of the row, so b.y - a.y cannot be zero;
                // horizontal edges were skipped above.
                crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
        }
        // Sorted crossings pair up as entry and exit. Crossings at -0.8, -0.4, 0.4 and 0.8 fill
        // the two outer spans and leave the middle as a hole.
        std::sort(crossings.begin(), crossings.end());
        int* row = hits.data() + static_cast<size_t>(sampleRow / kSamples) * size;
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Sample columns whose centres lie inside [from, to).
            const auto column = [&](float x) {
                // Gives the first sample column whose centre is at or right of x: with 4 samples,
                // x = 0 gives ceil(1.5) = 2, whose centre is 0.25. Clamping crops outlines that
                // leave the sprite and keeps the row index in range.
                return std::clamp(static_cast<int>(std::ceil((x + 1.0f) * 0.5f * samples - 0.5f)), 0,
                                  samples);
            };
            // Spans within a row do not overlap, so a pixel collects at most 16 hits over its four
            // sample rows.
            for (int c = column(crossings[i]); c < column(crossings[i + 1]); ++c) ++row[c / kSamples];
        }
    }
    std::vector<std::uint8_t> mask(hits.size());
    for (size_t i = 0; i < hits.size(); ++i)
        mask[i] =
            static_cast<std::uint8_t>((hits[i] * 255 + kSamples * kSamples / 2) / (kSamples * kSamples));
    return mask;
}

}  // namespace eng
