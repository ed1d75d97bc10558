/*
 * Puts the content into a sibling file, the target's name plus ".tmp", and touches the target only
 * through the final rename.
 */
#include "engine/services/atomic_file.h"

#include <fstream>
#include <system_error>

namespace eng {

bool WriteFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        out.flush();
        if (!out) {
            error = "can't write " + temp.filename().string();
            return false;
        }
    }
    // The block above has closed the stream, so the rename moves a finished file; an earlier
    // failure has already returned with the target untouched.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
