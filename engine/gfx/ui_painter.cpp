/*
 * Every shape ends up in Triangle, which appends three unindexed vertices to the shared list.
 * Sprites become one quad, a three by three grid when the region has a slice, or a cut quad or fan
 * when partly filled; text becomes one quad per visible glyph. Shapes are described in fractions
 * of the rectangle and of the region, turned into pixels and uv only at the end. Rotate edits
 * vertices already in the list, so its caller must take mark() before painting.
 */
#include "engine/gfx/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/gfx/text_layout.h"

namespace eng {

void UiPainter::Triangle(const Rect& rect, const AtlasRegion& region, const Corner (&corners)[3],
                         Color color) {
    for (const Corner& c : corners) {
        // The v axis is flipped: fractions count up from the bottom, while atlas rows run down, so
        // 0 maps to uvMax.y and 1 to uvMin.y.
        const Vec2 uv(region.uvMin.x + (region.uvMax.x - region.uvMin.x) * c.texture.x,
                      region.uvMax.y + (region.uvMin.y - region.uvMax.y) * c.texture.y);
        out_->push_back({rect.min + rect.size * c.place, uv, color});
    }
}

void UiPainter::Quad(const Rect& rect, const AtlasRegion& region, Corner from, Corner to, Color color) {
    const Corner a = from, c = to;
    // The other two corners mix the coordinates of from and to, and both triangles share the
    // diagonal a to c. Place and texture stay separate so that a slice can stretch its texture.
    const Corner b{{to.place.x, from.place.y}, {to.texture.x, from.texture.y}};
    const Corner d{{from.place.x, to.place.y}, {from.texture.x, to.texture.y}};
    Triangle(rect, region, {a, b, c}, color);
    Triangle(rect, region, {a, c, d}, color);
}

void UiPainter::Quad(const Rect& rect, const AtlasRegion& region, Vec2 from, Vec2 to, Color color) {
    Quad(rect, region, Corner{from, from}, Corner{to, to}, color);
}

void UiPainter::Sliced(const Rect& rect, const AtlasRegion& region, Color color) {
    const float corner = std::min(rect.size.x, rect.size.y) * region.slice;
    // Stops an empty or negative rectangle before the division by its size below.
    if (!(corner > 0.0f)) return;
    // The same corner in pixels is a different fraction along each axis. A 200 by 40 rectangle
    // with slice 0.25 has corners of 10 pixels, so the inset is 0.05 across and 0.25 up, while the
    // texture is cut at 0.25 both ways.
    const Vec2 inset = Vec2(corner) / rect.size;
    const std::array<Vec2, 4> place{Vec2(0.0f), inset, Vec2(1.0f) - inset, Vec2(1.0f)};
    const std::array<Vec2, 4> texture{Vec2(0.0f), Vec2(region.slice), Vec2(1.0f - region.slice), Vec2(1.0f)};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            Quad(rect, region, Corner{{place[x].x, place[y].y}, {texture[x].x, texture[y].y}},
                 Corner{{place[x + 1].x, place[y + 1].y}, {texture[x + 1].x, texture[y + 1].y}}, color);
}

// A fan round the centre, clockwise from twelve o'clock, with a point at every corner it passes
// so the cut follows the rectangle's edge.
void UiPainter::Radial(const Rect& rect, const AtlasRegion& region, Color color, float fill) {
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    const float end = fill * kTurn;
    auto edgePoint = [](float angle) {
        const Vec2 direction(std::sin(angle), std::cos(angle));
        // Stretches the direction until its larger component is 0.5, which puts the point on the
        // square's edge. At an eighth of a turn both components are about 0.707, and the point is
        // the corner (1, 1).
        const float reach = 0.5f / std::max(std::fabs(direction.x), std::fabs(direction.y));
        return Vec2(0.5f) + direction * reach;
    };
    const Corner center{Vec2(0.5f), Vec2(0.5f)};
    float from = 0.0f;
    // These are the four corners and the full turn, as fractions of a turn. A fill of 0.5 gives
    // pieces ending at 0.125, 0.375 and 0.5; for the later entries to equals from, so they add
    // nothing.
    for (float corner : {0.125f, 0.375f, 0.625f, 0.875f, 1.0f}) {
        const float to = std::min(corner * kTurn, end);
        if (to > from) {
            const Vec2 a = edgePoint(from), b = edgePoint(to);
            Triangle(rect, region, {center, Corner{a, a}, Corner{b, b}}, color);
        }
        from = to;
    }
}

void UiPainter::Sprite(const Rect& rect, std::string_view sprite, Color color) {
    const AtlasRegion& region = atlas_->Sprite(sprite);
    if (region.slice > 0.0f)
        Sliced(rect, region, color);
    else
        Quad(rect, region, Vec2(0.0f), Vec2(1.0f), color);
}

void UiPainter::FilledSprite(const Rect& rect, std::string_view sprite, Color color, FillMethod method,
                             float fill) {
    const AtlasRegion& region = atlas_->Sprite(sprite);
    fill = std::clamp(fill, 0.0f, 1.0f);
    // Only None goes through Sprite and honours the slice; the cut methods map the region evenly
    // over the whole rectangle.
    switch (method) {
        case FillMethod::None:
            return Sprite(rect, sprite, color);
        case FillMethod::Horizontal:
            // Place and texture are cut at the same fraction, so a fill of 0.25 uncovers the
            // image's left quarter instead of squeezing the whole image into it.
            if (fill > 0.0f) Quad(rect, region, Vec2(0.0f), Vec2(fill, 1.0f), color);
            return;
        case FillMethod::Vertical:
            if (fill > 0.0f) Quad(rect, region, Vec2(0.0f), Vec2(1.0f, fill), color);
            return;
        case FillMethod::Radial360:
            return Radial(rect, region, color, fill);
    }
}

void UiPainter::Text(const Rect& rect, std::string_view text, float pixelSize, Color color,
                     TextAlignment alignment, bool bold) {
    const FontFace* font = atlas_->Font(bold);
    if (font == nullptr) return;  // the atlas said so when it found no font
    for (const PlacedGlyph& g : LayOutText(*font, text, pixelSize, rect, alignment))
        Quad(g.quad, g.region, Vec2(0.0f), Vec2(1.0f), color);
}

void UiPainter::Rotate(size_t mark, Vec2 pivot, const Quat& rotation) {
    for (size_t i = mark; i < out_->size(); ++i) {
        UiVertex& v = (*out_)[i];
        // The offset from the pivot is turned in three dimensions and its z dropped, so a tilt out
        // of the screen plane would flatten the shape. Texture coordinates stay as they are.
        v.position = pivot + Vec2(rotation * Vec3(v.position - pivot, 0.0f));
    }
}

}  // namespace eng
