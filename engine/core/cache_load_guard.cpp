#include "engine/core/cache_load_guard.h"

#include <fstream>

namespace eng {

std::filesystem::path CacheLoadGuard::MarkPath(const std::filesystem::path& file) {
    std::filesystem::path mark = file;
    mark += ".loading";
    return mark;
}

bool CacheLoadGuard::WasInterrupted(const std::filesystem::path& file) {
    std::error_code ec;
    const std::filesystem::path mark = MarkPath(file);
    if (!std::filesystem::exists(std::filesystem::symlink_status(mark, ec))) return false;
    std::filesystem::remove(mark, ec);
    return true;
}

// The mark holds nothing: its existence is the message. A mark that cannot be made (read-only
// folder) only loses the guard, never the load.
CacheLoadGuard::CacheLoadGuard(std::filesystem::path file) : mark_(MarkPath(file)) {
    std::ofstream(mark_, std::ios::trunc).flush();
}

CacheLoadGuard::~CacheLoadGuard() {
    std::error_code ec;
    std::filesystem::remove(mark_, ec);
}

}  // namespace eng
