/*
 * Looks up one string in a JSON settings file and returns a copy of it. The file is opened and
 * parsed afresh on each call, so an edit on disk shows at the next call, and a caller that needs
 * the text often should keep it.
 */
#include "engine/content/settings_file.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace eng {

std::optional<std::string> ReadSettingText(const std::filesystem::path& contentRoot, std::string_view file,
                                           std::string_view name) {
    const std::filesystem::path path = contentRoot / "settings" / (std::string(file) + ".json");
    std::ifstream in(path);
    if (!in) {
        LogWarning("Settings: " + path.string() + " is missing; no \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    // With exceptions turned off, a syntax error yields a discarded value instead of a throw. That
    // value is not an object, so the next check covers both broken JSON and a wrong root type.
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    if (!root.is_object()) {
        LogError("Settings: " + path.string() + " is not a JSON object; no \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    const auto it = root.find(name);
    if (it == root.end() || !it->is_string()) {
        LogWarning("Settings: " + path.string() + " has no text \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace eng
