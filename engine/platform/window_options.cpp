#include "engine/platform/window_options.h"

#include <charconv>

namespace eng {

std::optional<ScreenshotRequest> ParseScreenshotRequest(std::string_view text, std::string& error) {
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        error = "expected FILE@FRAME, found '" + std::string(text) + "'";
        return std::nullopt;
    }
    const std::string_view digits = text.substr(at + 1);
    ScreenshotRequest request{std::filesystem::path(text.substr(0, at)), 0};
    const auto [end, problem] = std::from_chars(digits.data(), digits.data() + digits.size(), request.frame);
    // The number must use up the whole tail: "a.png@12x" reads 12 but stops at the x and is
    // refused, as is an empty tail.
    if (problem != std::errc() || end != digits.data() + digits.size() || request.frame < 1) {
        error = "expected a frame number of 1 or more after '@', found '" + std::string(digits) + "'";
        return std::nullopt;
    }
    return request;
}

std::optional<ScreenInsets> ParseSafeArea(std::string_view text, std::string& error) {
    float v[4] = {};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        const auto [next, problem] = std::from_chars(p, end, v[i]);
        const bool last = i == 3;
        if (problem != std::errc() || !(v[i] >= 0 && v[i] < 1e5f) ||
            (last ? next != end : next == end || *next != ',')) {
            error =
                "expected LEFT,TOP,RIGHT,BOTTOM in pixels, each 0 or more, found '" + std::string(text) + "'";
            return std::nullopt;
        }
        p = next + 1;
    }
    return ScreenInsets{v[0], v[1], v[2], v[3]};
}

}  // namespace eng
