#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/input/control_settings.h"

namespace eng {

// How the player rearranged one on-screen control: where it sits, how big and how opaque it is.
struct ControlAdjustment {
    ControlSettings::Placement place;
    float scale = 1;    // times the planned size, kMinScale..kMaxScale
    float opacity = 1;  // kMinOpacity..1
    static constexpr float kMinScale = 0.6f, kMaxScale = 2.0f, kMinOpacity = 0.2f;
};

// The player's touch layout, kept in the data folder as JSON:
//   {"format": "fps-touch-layout 1", "mirrored": false,
//    "controls": {"Fire1": {"corner": "bottomRight", "atMm": [11, 11], "scale": 1.2, "opacity": 0.8}}}
// Controls are named by their button, the stick as "stick". A control the profile doesn't name
// keeps the controls file's plan.
struct TouchLayoutProfile {
    static constexpr std::string_view kFormat = "fps-touch-layout 1";
    static constexpr std::string_view kStick = "stick";

    bool mirrored = false;  // left-handed: every control swaps sides
    std::map<std::string, ControlAdjustment, std::less<>> controls;

    // The profile in the file. A missing file is the default layout; a damaged or foreign one (not
    // this format, a value out of range, a control the plan doesn't have) is one log line, the
    // default layout, and the file moved aside to <file>.damaged-<unix seconds>.
    static TouchLayoutProfile Load(const std::filesystem::path& file, const ControlSettings::Touch& plan);
    // Written atomically; false with one log line when it can't be.
    bool Save(const std::filesystem::path& file) const;

    // The text Save writes; Parse reads it back, or says in why what is wrong.
    std::string ToJson() const;
    static bool Parse(std::string_view text, const ControlSettings::Touch& plan, TouchLayoutProfile& out,
                      std::string& why);
};

}  // namespace eng
