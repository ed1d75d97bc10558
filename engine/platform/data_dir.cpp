/*
 * Tries the environment first; a relative XDG_DATA_HOME drops through to the HOME test, and the
 * last resort depends on the current working directory.
 */
#include "engine/platform/data_dir.h"

#include <cstdlib>

namespace eng {

std::filesystem::path DefaultDataDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "fps";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "fps";
    return std::filesystem::path(".") / "fps-data";
}

}  // namespace eng
