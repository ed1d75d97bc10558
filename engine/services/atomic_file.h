#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// Writes beside the target and renames over it, so a crash leaves the old file or the new one,
// never half of either. Creates the parent directory.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error);

}  // namespace eng
