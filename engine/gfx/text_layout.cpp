/*
 * Text goes through three stages here: UTF-8 bytes become code points, code points become lines,
 * and lines become scaled quads placed from the top down. Wrapping is done in bake-size units, so
 * the rectangle's width is divided by the scale on the way in and each line's width is multiplied
 * by it on the way out.
 */
#include "engine/gfx/text_layout.h"

#include <cmath>

namespace eng {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Line {
    size_t begin = 0, end = 0;  // code point range, without the break
    float width = 0.0f;         // at bake size
};

// Characters outside the baked set are measured as '?', the same glyph that is later placed, so
// measured and drawn widths agree.
float WidthOf(const FontFace& font, const std::u32string& text, size_t begin, size_t end) {
    float width = 0.0f;
    for (size_t i = begin; i < end; ++i) width += font.Find(text[i]).advance;
    return width;
}

// Greedy word wrap at bake size: maxWidth is the rectangle's width scaled back to it.
std::vector<Line> BreakLines(const FontFace& font, const std::u32string& text, float maxWidth) {
    std::vector<Line> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text or a trailing '\n' still
    // yields an empty line. The result therefore holds at least one line, and LayOutText can
    // subtract one from its size.
    while (start <= text.size()) {
        size_t paragraphEnd = text.find(U'\n', start);
        if (paragraphEnd == std::u32string::npos) paragraphEnd = text.size();
        Line line{start, start, 0.0f};
        size_t word = start;
        while (word < paragraphEnd) {
            size_t wordEnd = text.find(U' ', word);
            if (wordEnd == std::u32string::npos || wordEnd > paragraphEnd) wordEnd = paragraphEnd;
            const float widened = WidthOf(font, text, line.begin, wordEnd);
            // The second test keeps an overlong first word on its line. With advances of 10 and
            // maxWidth 45, "aa bb" measures 50 at the second word, so [0, 2) is pushed with width
            // 20 and the next line begins at 3. The space at 2 belongs to neither.
            if (widened > maxWidth && line.end > line.begin) {
                lines.push_back(line);
                line = Line{word, word, 0.0f};
            }
            line.end = wordEnd;
            line.width = WidthOf(font, text, line.begin, line.end);
            word = wordEnd + 1;
        }
        lines.push_back(line);
        start = paragraphEnd + 1;
    }
    return lines;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size()) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // The shift leaves just the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four
        // bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = valid && (next >> 6) == 0x2;
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(valid ? cp : kReplacement);
        // After a bad sequence only the lead is skipped, so E2 41 42 decodes to U+FFFD, 'A', 'B'
        // and no readable character is swallowed.
        i += valid ? length : 1;
    }
    return out;
}

std::vector<PlacedGlyph> LayOutText(const FontFace& font, std::string_view utf8, float pixelSize, Rect rect,
                                    TextAlignment alignment) {
    std::vector<PlacedGlyph> placed;
    // Written as a negation so that NaN is turned away along with zero and negative sizes; the
    // scale is a divisor below.
    if (!(pixelSize > 0.0f) || font.glyphs.empty()) return placed;
    const float scale = pixelSize / font.bakeSize;
    const std::u32string text = DecodeUtf8(utf8);
    const std::vector<Line> lines = BreakLines(font, text, rect.size.x / scale);

    const int column = static_cast<int>(alignment) % 3;  // left, centre, right
    const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    const float lineHeight = font.LineHeight() * scale;
    const float blockHeight = (font.ascent - font.descent) * scale + lineHeight * (lines.size() - 1);
    // Negative when the text is taller than the rectangle; middle alignment then runs over equally
    // above and below.
    const float slack = rect.size.y - blockHeight;
    const float top = rect.max().y - (row == 0 ? 0.0f : row == 1 ? slack * 0.5f : slack);

    float baseline = std::round(top - font.ascent * scale);
    for (const Line& line : lines) {
        const float freeWidth = rect.size.x - line.width * scale;
        float pen = std::round(rect.min.x + (column == 0   ? 0.0f
                                             : column == 1 ? freeWidth * 0.5f
                                                           : freeWidth));
        for (size_t i = line.begin; i < line.end; ++i) {
            const Glyph& g = font.Find(text[i]);
            // A space has no area: it moves the pen but adds no quad.
            if (g.quadMax.x > g.quadMin.x && g.quadMax.y > g.quadMin.y) {
                const Vec2 origin(pen, baseline);
                placed.push_back(
                    {Rect{origin + g.quadMin * scale, (g.quadMax - g.quadMin) * scale}, g.region});
            }
            pen += g.advance * scale;
        }
        // The step is rounded as well as the first baseline, so every line stays on a whole pixel.
        // Lines go down, and y points up.
        baseline -= std::round(lineHeight);
    }
    return placed;
}

}  // namespace eng
