#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/gfx/ui_atlas.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace eng {

// One character's quad on screen, in pixels, y up.
struct PlacedGlyph {
    Rect quad;
    AtlasRegion region;
};

// UTF-8 to code points; a malformed sequence becomes U+FFFD and decoding carries on.
std::u32string DecodeUtf8(std::string_view text);

// Lays a label out in its rectangle: lines break at '\n' and, between words, where the next word
// would cross the right edge (a single word wider than the rectangle runs over rather than being
// cut). The block of lines sits in the rectangle as the alignment says; each line starts on a
// whole pixel so small text stays crisp. pixelSize is the em size on screen.
std::vector<PlacedGlyph> LayOutText(const FontFace& font, std::string_view text, float pixelSize, Rect rect,
                                    TextAlignment alignment);

}  // namespace eng
