#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// One text of a build settings file, content/settings/<file>.json = { "<name>": "<text>", ... }:
// web addresses and the like, which live in content rather than in code. A missing or broken
// file, a missing entry or one that is not a text gives nothing, with one log line.
std::optional<std::string> ReadSettingText(const std::filesystem::path& contentRoot, std::string_view file,
                                           std::string_view name);

}  // namespace eng
