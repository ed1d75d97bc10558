#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/sprite_files.h"
#include "engine/math/types.h"

namespace eng {

// A place in the atlas texture. uvMin is the corner that lands at the top-left of the screen
// quad, uvMax the bottom-right (atlas rows run top down).
struct AtlasRegion {
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
    // A nine-sliced sprite keeps its corners this fraction of a quad's shorter side, unstretched.
    float slice = 0.0f;
};

// One baked character. The quad is relative to the pen on the baseline, y up, in pixels at the
// face's bake size.
struct Glyph {
    AtlasRegion region;
    Vec2 quadMin{0.0f};
    Vec2 quadMax{0.0f};
    float advance = 0.0f;
};

// A font baked at one size; layout scales it to any other.
struct FontFace {
    float bakeSize = 0.0f;  // pixels per em
    float ascent = 0.0f;    // above the baseline, pixels at bakeSize
    float descent = 0.0f;   // below the baseline, negative
    float lineGap = 0.0f;
    std::vector<Glyph> glyphs;  // printable ASCII, U+00A0..U+00FF, then common dashes and quotes

    // Characters outside the baked set show as '?'.
    const Glyph& Find(char32_t codepoint) const;
    float LineHeight() const { return ascent - descent + lineGap; }
};

struct FontFiles {
    std::filesystem::path regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::filesystem::path bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Everything the interface draws comes from one single-channel coverage texture: the built-in
// sprites and both font faces. So a whole screen of widgets is one draw call, tinted per vertex.
class UiAtlas {
  public:
    static constexpr int kSize = 1024;  // texels on each side

    // A missing regular font is one error line and texts are left out; a missing bold one is one
    // warning line and bold texts use the regular face. The content's own sprites come after the
    // built-in ones; one that takes a built-in name, or finds no room left, is logged and left out.
    explicit UiAtlas(const FontFiles& fonts = {}, std::span<const SpriteShape> contentSprites = {});

    int width() const { return kSize; }
    int height() const { return kSize; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    // An unknown name draws the square and is logged once; an empty name is the plain square.
    const AtlasRegion& Sprite(std::string_view name) const;
    // Null when no font could be loaded.
    const FontFace* Font(bool bold) const;

  private:
    void AddSprites(std::span<const SpriteShape> contentSprites);
    void AddSprite(int slot, const std::string& name, const std::vector<std::uint8_t>& mask, float slice);
    void AddFonts(const FontFiles& fonts);

    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::string, AtlasRegion> sprites_;
    FontFace regular_;
    FontFace bold_;
    mutable std::set<std::string, std::less<>> reportedSprites_;
};

}  // namespace eng
