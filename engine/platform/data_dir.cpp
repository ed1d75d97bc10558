#include "engine/platform/data_dir.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {

std::filesystem::path DefaultDataDirectory() {
#if defined(__ANDROID__)
    // The app's internal storage, as SDL's preference path gives it; no variable to read there.
    if (char* path = SDL_GetPrefPath("", "fps")) {
        std::filesystem::path dir(path);
        SDL_free(path);
        return dir;
    }
    return std::filesystem::path(".") / "fps-data";
#else
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        std::filesystem::path p(xdg);
        if (p.is_absolute()) return p / "fps";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return std::filesystem::path(home) / ".local" / "share" / "fps";
    return std::filesystem::path(".") / "fps-data";
#endif
}

}  // namespace eng
