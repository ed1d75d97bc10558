#pragma once

// The engine's cost with nothing to run: the game's project settings and one scene with nothing
// in it, written once per benchmark program into its own folder under the temporary directory.
// Run from the repository root: it copies content/settings/project.json.

#include <filesystem>
#include <fstream>
#include <string>

namespace bench {

inline const std::filesystem::path& EmptyContent(const std::string& program) {
    namespace fs = std::filesystem;
    static const fs::path root = [&] {
        const fs::path dir = fs::temp_directory_path() / ("fps-" + program + "-empty-content");
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "settings");
        fs::copy_file("content/settings/project.json", dir / "settings/project.json");
        std::ofstream(dir / "scenes/Empty.json") << "{ \"objects\": [] }\n";
        return dir;
    }();
    return root;
}

}  // namespace bench
