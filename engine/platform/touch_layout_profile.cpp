#include "engine/platform/touch_layout_profile.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/log.h"
#include "engine/services/atomic_file.h"

namespace eng {

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

bool PlanHas(const ControlSettings::Touch& plan, std::string_view name) {
    if (name == TouchLayoutProfile::kStick) return plan.stick.has_value();
    for (const ControlSettings::Button& b : plan.buttons)
        if (b.button == name) return true;
    return false;
}

bool InRange(const Json& v, double min, double max) {
    return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= min &&
           v.get<double>() <= max;
}

bool ReadAdjustment(const Json& j, ControlAdjustment& out, std::string& why) {
    if (!j.is_object()) return why = "expected an object", false;
    for (const auto& [key, value] : j.items())
        if (key != "corner" && key != "atMm" && key != "scale" && key != "opacity")
            return why = "unknown key \"" + key + "\"", false;
    const auto corner = j.contains("corner") && j["corner"].is_string()
                            ? CornerNamed(j["corner"].get<std::string>())
                            : std::nullopt;
    if (!corner) return why = "corner: expected bottomLeft, bottomRight, topLeft or topRight", false;
    out.place.corner = *corner;
    const Json* at = j.contains("atMm") ? &j["atMm"] : nullptr;
    if (at == nullptr || !at->is_array() || at->size() != 2 || !InRange((*at)[0], 0, 500) ||
        !InRange((*at)[1], 0, 500))
        return why = "atMm: expected [x, y], each 0 to 500", false;
    out.place.atMm = Vec2((*at)[0].get<float>(), (*at)[1].get<float>());
    if (j.contains("scale")) {
        if (!InRange(j["scale"], ControlAdjustment::kMinScale, ControlAdjustment::kMaxScale))
            return why = "scale: expected 0.6 to 2", false;
        out.scale = j["scale"].get<float>();
    }
    if (j.contains("opacity")) {
        if (!InRange(j["opacity"], ControlAdjustment::kMinOpacity, 1))
            return why = "opacity: expected 0.2 to 1", false;
        out.opacity = j["opacity"].get<float>();
    }
    return true;
}

// <file>.damaged-<unix seconds>, with a number after it when that name is taken.
fs::path MoveAside(const fs::path& file) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = file.string() + ".damaged-" + std::to_string(seconds);
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(target, ec); ++n) target = base + "." + std::to_string(n);
    fs::rename(file, target, ec);
    return ec ? fs::path() : fs::path(target);
}

}  // namespace

bool TouchLayoutProfile::Parse(std::string_view text, const ControlSettings::Touch& plan,
                               TouchLayoutProfile& out, std::string& why) {
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "not a JSON object", false;
    if (!j.contains("format") || j["format"] != kFormat)
        return why = "not a touch layout of this game", false;
    TouchLayoutProfile profile;
    for (const auto& [key, value] : j.items()) {
        if (key == "format") continue;
        if (key == "mirrored") {
            if (!value.is_boolean()) return why = "mirrored: expected true or false", false;
            profile.mirrored = value.get<bool>();
        } else if (key == "controls") {
            if (!value.is_object()) return why = "controls: expected an object", false;
            for (const auto& [name, adjustment] : value.items()) {
                if (!PlanHas(plan, name))
                    return why = "controls: the game has no control \"" + name + "\"", false;
                ControlAdjustment a;
                if (!ReadAdjustment(adjustment, a, why)) return why = "controls." + name + "." + why, false;
                profile.controls.emplace(name, a);
            }
        } else {
            return why = "unknown key \"" + key + "\"", false;
        }
    }
    out = std::move(profile);
    return true;
}

TouchLayoutProfile TouchLayoutProfile::Load(const fs::path& file, const ControlSettings::Touch& plan) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    TouchLayoutProfile profile;
    std::string why = "can't be read";
    if (in && Parse(text.str(), plan, profile, why)) return profile;
    const fs::path aside = MoveAside(file);
    LogWarning("touch layout: " + file.filename().string() + " is damaged (" + why +
               "); using the default layout, " +
               (aside.empty() ? "and the file could not be moved aside"
                              : "the file kept as " + aside.filename().string()));
    return {};
}

std::string TouchLayoutProfile::ToJson() const {
    Json controlsJson = Json::object();
    for (const auto& [name, a] : controls)
        controlsJson[name] = {{"corner", std::string(CornerName(a.place.corner))},
                              {"atMm", {a.place.atMm.x, a.place.atMm.y}},
                              {"scale", a.scale},
                              {"opacity", a.opacity}};
    const Json j = {{"format", kFormat}, {"mirrored", mirrored}, {"controls", controlsJson}};
    return j.dump(2) + "\n";
}

bool TouchLayoutProfile::Save(const fs::path& file) const {
    std::string error;
    if (WriteFileAtomically(file, ToJson(), error)) return true;
    LogWarning("touch layout: can't save " + file.filename().string() + ": " + error);
    return false;
}

}  // namespace eng
