#pragma once

#include <string_view>
#include <vector>

#include "engine/gfx/ui_atlas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace eng {

struct UiVertex {
    Vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
    Vec2 uv{0.0f};
    Color color{1.0f};
};

// Turns interface shapes into triangles over the atlas, appended to one vertex list in the order
// they are painted (later is on top).
class UiPainter {
  public:
    UiPainter(const UiAtlas& atlas, std::vector<UiVertex>& out) : atlas_(&atlas), out_(&out) {}

    const UiAtlas& atlas() const { return *atlas_; }

    // A sprite over the rectangle; a sliced sprite keeps its corners and stretches its middle.
    void Sprite(const Rect& rect, std::string_view sprite, Color color);
    // An image showing the fraction fill (0..1) of itself, cut as the method says.
    void FilledSprite(const Rect& rect, std::string_view sprite, Color color, FillMethod method, float fill);
    void Text(const Rect& rect, std::string_view text, float pixelSize, Color color, TextAlignment alignment,
              bool bold);
    // Turns what was painted since mark (a vertex count) about pivot, by the rotation's turn about
    // the screen's normal.
    void Rotate(size_t mark, Vec2 pivot, const Quat& rotation);
    size_t mark() const { return out_->size(); }

  private:
    // Fractions of the rectangle (0,0 bottom-left) and of the region (0,0 its bottom-left too).
    struct Corner {
        Vec2 place;
        Vec2 texture;
    };
    void Triangle(const Rect& rect, const AtlasRegion& region, const Corner (&corners)[3], Color color);
    // The part of the quad between two fractions, textured from the same part of the region.
    void Quad(const Rect& rect, const AtlasRegion& region, Vec2 from, Vec2 to, Color color);
    void Quad(const Rect& rect, const AtlasRegion& region, Corner from, Corner to, Color color);
    void Sliced(const Rect& rect, const AtlasRegion& region, Color color);
    void Radial(const Rect& rect, const AtlasRegion& region, Color color, float fill);

    const UiAtlas* atlas_;
    std::vector<UiVertex>* out_;
};

}  // namespace eng
