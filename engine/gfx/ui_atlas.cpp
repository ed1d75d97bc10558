/*
 * The constructor fills one coverage texture: sprite masks go into a fixed grid of cells at the
 * top, then stb_truetype packs the regular and bold faces into the rows beneath. Built-in sprites
 * are placed before the content's, which is how a name clash is noticed. After construction the
 * pixels, regions and faces no longer change, and lookups fall back to a square, to '?' or to the
 * regular face.
 */
#include "engine/gfx/ui_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/core/log.h"
#include "engine/gfx/sprite_masks.h"

namespace eng {

namespace {

constexpr int kSpriteSize = 128;  // big enough for a thumb stick's ring on a tablet
constexpr int kPadding = 4;       // texels round every entry, so the two mip levels below stay clean
constexpr int kSpriteCell = kSpriteSize + 2 * kPadding;
// 1024 / 136 gives 7 cells in a row, so three rows hold 21 sprites. The fonts start at row 408 and
// have the remaining 616.
constexpr int kSpritesPerRow = UiAtlas::kSize / kSpriteCell;
constexpr int kSpriteRows = 3;  // rows of sprites above the fonts: the built-in ones, then the content's
constexpr int kFontTop = kSpriteRows * kSpriteCell;
constexpr float kBakeSize = 40.0f;  // pixels per em; HUD text at 720p scales down from here
constexpr int kAsciiFirst = 32, kAsciiCount = 95;
constexpr int kLatinFirst = 160, kLatinCount = 96;
// Typographic marks content writers type without thinking: dashes, curly quotes, bullet,
// ellipsis, euro, trade mark.
constexpr int kMarks[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122};
constexpr int kMarkCount = static_cast<int>(std::size(kMarks));

Vec2 Uv(float x, float y) {
    return Vec2(x / UiAtlas::kSize, y / UiAtlas::kSize);
}

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

stbtt_pack_range Range(int first, int count, int* codepoints, stbtt_packedchar* out) {
    stbtt_pack_range range{};
    // The macro negates the size, which tells stb_truetype to read it as pixels per em rather than
    // as the height from ascent to descent. Bake scales the metrics by the em too, so glyphs and
    // line spacing agree.
    range.font_size = STBTT_POINT_SIZE(kBakeSize);
    range.first_unicode_codepoint_in_range = first;
    range.array_of_unicode_codepoints = codepoints;  // when set, first is not used
    range.num_chars = count;
    range.chardata_for_range = out;
    return range;
}

// A face's metrics, and its characters packed into the atlas below the sprites.
bool Bake(const std::vector<unsigned char>& file, stbtt_pack_context& pack, FontFace& face) {
    stbtt_fontinfo info;
    const int offset = stbtt_GetFontOffsetForIndex(file.data(), 0);
    if (offset < 0 || stbtt_InitFont(&info, file.data(), offset) == 0) return false;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);

    // One array takes all three ranges in a fixed order: ASCII at 0..94, Latin at 95..190, marks
    // from 191. FontFace::Find computes its indices from this order, so the two must change
    // together.
    std::vector<stbtt_packedchar> chars(kAsciiCount + kLatinCount + kMarkCount);
    // A copy, because the pack range takes a pointer to non-const int.
    int marks[kMarkCount];
    std::copy(std::begin(kMarks), std::end(kMarks), marks);
    stbtt_pack_range ranges[] = {Range(kAsciiFirst, kAsciiCount, nullptr, chars.data()),
                                 Range(kLatinFirst, kLatinCount, nullptr, chars.data() + kAsciiCount),
                                 Range(0, kMarkCount, marks, chars.data() + kAsciiCount + kLatinCount)};
    // Zero means some character was not packed. The face is written only after this point, so a
    // failure leaves it as it was.
    if (stbtt_PackFontRanges(&pack, file.data(), 0, ranges, 3) == 0) return false;

    face.bakeSize = kBakeSize;
    face.ascent = ascent * scale;
    face.descent = descent * scale;
    face.lineGap = gap * scale;
    face.glyphs.clear();
    for (const stbtt_packedchar& c : chars) {
        Glyph g;
        // The packer counts rows from the start of its own area, so kFontTop turns them into rows
        // of the whole texture.
        g.region.uvMin = Uv(c.x0, c.y0 + kFontTop);
        g.region.uvMax = Uv(c.x1, c.y1 + kFontTop);
        // stb_truetype measures y downwards from the baseline, so the two values are negated and
        // trade places: yoff -30 and yoff2 2 become a quad from -2 to 30.
        g.quadMin = Vec2(c.xoff, -c.yoff2);
        g.quadMax = Vec2(c.xoff2, -c.yoff);
        g.advance = c.xadvance;
        face.glyphs.push_back(g);
    }
    return true;
}

}  // namespace

const Glyph& FontFace::Find(char32_t codepoint) const {
    // Starts at '?', so a code point that matches no branch keeps it. U+00E9 is 233 and lands at
    // 95 + 233 - 160 = 168; U+2014 is the second mark and lands at 95 + 96 + 1 = 192.
    size_t index = '?' - kAsciiFirst;
    const auto* mark = std::find(std::begin(kMarks), std::end(kMarks), static_cast<int>(codepoint));
    if (codepoint >= kAsciiFirst && codepoint < kAsciiFirst + kAsciiCount)
        index = codepoint - kAsciiFirst;
    else if (codepoint >= kLatinFirst && codepoint < kLatinFirst + kLatinCount)
        index = kAsciiCount + codepoint - kLatinFirst;
    else if (mark != std::end(kMarks))
        index = kAsciiCount + kLatinCount + (mark - std::begin(kMarks));
    // An empty face has no '?' to fall back on, so this must not be called on one. UiAtlas::Font
    // returns null for such a face and LayOutText returns early.
    return glyphs[index < glyphs.size() ? index : '?' - kAsciiFirst];
}

UiAtlas::UiAtlas(const FontFiles& fonts, std::span<const SpriteShape> contentSprites)
    : pixels_(static_cast<size_t>(kSize) * kSize, 0) {
    AddSprites(contentSprites);
    AddFonts(fonts);
}

void UiAtlas::AddSprites(std::span<const SpriteShape> contentSprites) {
    // Both loops share this counter, so the content's sprites continue in the cells after the
    // built-in ones.
    int slot = 0;
    for (std::string_view name : BuiltInSpriteNames())
        // The corner radius in the mask: rounded faces stretch only between their corners.
        AddSprite(slot++, std::string(name), DrawSpriteMask(name, kSpriteSize),
                  name.starts_with("rounded_") ? 0.25f : 0.0f);
    for (const SpriteShape& shape : contentSprites) {
        // The map also holds the content shapes added so far, so of two with the same name the
        // first is kept.
        if (sprites_.contains(shape.name)) {
            LogWarning("UiAtlas: the content sprite \"" + shape.name + "\" takes a built-in name; left out");
            continue;
        }
        if (slot >= kSpritesPerRow * kSpriteRows) {
            LogError("UiAtlas: no room for sprite \"" + shape.name + "\"");
            break;
        }
        AddSprite(slot++, shape.name, DrawOutlineMask(shape.polygons, kSpriteSize), 0.0f);
    }
}

void UiAtlas::AddSprite(int slot, const std::string& name, const std::vector<std::uint8_t>& mask,
                        float slice) {
    // Slots fill row by row. Slot 9 is column 2 of row 1, so its mask starts at left 4 + 2 * 136 =
    // 276 and top 4 + 136 = 140.
    const int left = kPadding + (slot % kSpritesPerRow) * kSpriteCell;
    const int top = kPadding + (slot / kSpritesPerRow) * kSpriteCell;
    // The mask must hold kSpriteSize rows of kSpriteSize bytes. Rows are copied one at a time
    // because the atlas is wider than the mask.
    for (int row = 0; row < kSpriteSize; ++row)
        std::copy_n(mask.begin() + row * kSpriteSize, kSpriteSize,
                    pixels_.begin() + (row + top) * kSize + left);
    // Half a texel in, so filtering at the quad's edge never reaches the neighbours.
    AtlasRegion region;
    region.uvMin = Uv(left + 0.5f, top + 0.5f);
    region.uvMax = Uv(left + kSpriteSize - 0.5f, top + kSpriteSize - 0.5f);
    region.slice = slice;
    sprites_.emplace(name, region);
}

void UiAtlas::AddFonts(const FontFiles& fonts) {
    const auto regular = ReadFile(fonts.regular);
    if (!regular) {
        LogError("UiAtlas: font not found at " + fonts.regular.string() + ": texts will not be drawn");
        return;
    }
    const auto bold = ReadFile(fonts.bold);
    stbtt_pack_context pack;
    // The packer is given only the rows below the sprites, with the atlas width as its stride.
    // Both faces share this context, so the second is packed into the space the first left.
    if (stbtt_PackBegin(&pack, pixels_.data() + kFontTop * kSize, kSize, kSize - kFontTop, kSize, kPadding,
                        nullptr) == 0) {
        LogError("UiAtlas: no memory to bake the fonts: texts will not be drawn");
        return;
    }
    // The regular face goes first and has first claim on the room. If it fails, bold is not tried
    // and Font returns null for both weights.
    if (!Bake(*regular, pack, regular_)) {
        LogError("UiAtlas: " + fonts.regular.string() +
                 " is not a font this build can read: texts will not be drawn");
        regular_ = {};
    } else if (!bold || !Bake(*bold, pack, bold_)) {
        LogWarning("UiAtlas: no usable bold font at " + fonts.bold.string() +
                   ": bold texts use the regular face");
        // Empty glyphs are the sign that a face is unusable, and Font tests for just that.
        bold_ = {};
    }
    stbtt_PackEnd(&pack);
}

const AtlasRegion& UiAtlas::Sprite(std::string_view name) const {
    const std::string_view wanted = name.empty() ? "square" : name;
    if (auto it = sprites_.find(std::string(wanted)); it != sprites_.end()) return it->second;
    // The insertion succeeds only the first time a name is seen, which limits the warning to once
    // per name. The set is mutable so that this const lookup can remember.
    if (reportedSprites_.emplace(name).second)
        LogWarning("UiAtlas: no sprite named '" + std::string(name) + "': drawing a plain square");
    // Relies on the built-in sprites including "square"; at() throws if it is not in the map.
    return sprites_.at("square");
}

const FontFace* UiAtlas::Font(bool bold) const {
    if (bold && !bold_.glyphs.empty()) return &bold_;
    return regular_.glyphs.empty() ? nullptr : &regular_;
}

}  // namespace eng
