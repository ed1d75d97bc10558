/*
 * Copies the text byte by byte; bytes from 0x80 up, such as those of UTF-8 letters, pass through
 * unchanged.
 */
#include "engine/core/text_escape.h"

#include <cstdio>

namespace eng {

std::string EscapedText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Where char is signed, such bytes would be negative and pass for control bytes in the
        // test below.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace eng
