#pragma once

#include <string>
#include <string_view>

namespace eng {

// Text from outside (keys, names, values) made safe to print on one line: a backslash is doubled
// and every control byte (tab and newline too) becomes \xNN, so the text can neither break a
// line nor forge one, and reads back unambiguously.
std::string EscapedText(std::string_view text);

}  // namespace eng
