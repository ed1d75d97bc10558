#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_error.h"
#include "engine/input/input_set.h"
#include "engine/input/keyboard_mouse.h"
#include "engine/math/types.h"

namespace eng {

// The game's controls as its content names them (<content>/settings/controls.json): the named
// axes and buttons of the two input sets, what the keyboard and mouse drive, and the on-screen
// controls with their places, sizes, labels and icons. The engine names none of them.
//
//   { "touchControls": { "axes": [{"name": "Horizontal"}, {"name": "Mouse X", "smoothed": false}],
//                        "buttons": ["Fire1"] },
//     "virtualInput":  { "buttons": ["Back"] },
//     "keyboard": [{"key": "W", "axis": "Vertical", "value": 1}, {"key": "Escape", "button": "Back"}],
//     "mouse": { "buttons": {"Left": "Fire1"}, "look": ["Mouse X", "Mouse Y"], "sensitivity": 0.1 },
//     "touch": { "stick": {"corner": "bottomLeft", "atMm": [16, 16], "radiusMm": 12,
//                          "axes": ["Horizontal", "Vertical"]},
//                "look": {"axes": ["Mouse X", "Mouse Y"], "sensitivity": 0.1},
//                "buttons": [{"button": "Fire1", "label": "FIRE", "icon": "", "corner": "bottomRight",
//                             "atMm": [11, 11], "diameterMm": 14}] } }
struct ControlSettings {
    struct Axis {
        std::string name;
        AxisTuning tuning;
    };
    struct Set {
        std::vector<Axis> axes;
        std::vector<std::string> buttons;
    };
    struct KeyBinding {
        Key key;
        std::string control;
        std::optional<float> axisValue;  // none: the key holds a button
    };
    struct MouseBinding {
        MouseButton mouseButton;
        std::string button;
    };
    // A screen corner a touch control keeps its distance from, so a layout fits any screen shape.
    enum class Corner { BottomLeft, BottomRight, TopLeft, TopRight };
    struct Placement {
        Corner corner = Corner::BottomLeft;
        Vec2 atMm{0.0f};  // mm from the corner to the control's centre, inwards on both axes
    };
    struct Stick {
        Placement place;
        float radiusMm = 12;
        std::string horizontalAxis, verticalAxis;
    };
    struct LookPad {
        std::string xAxis, yAxis;
        float sensitivity = 0.1f;  // axis units per pixel dragged
    };
    struct Button {
        std::string button;
        std::string label;  // short text on the button; may be empty when an icon says it
        std::string icon;   // a content sprite's name; empty for none
        Placement place;
        float diameterMm = 10;
    };
    struct Touch {
        std::optional<Stick> stick;
        std::optional<LookPad> look;  // over the half of the screen opposite the stick
        std::vector<Button> buttons;
    };

    Set touchControls, virtualInput;
    std::vector<KeyBinding> keys;
    std::vector<MouseBinding> mouseButtons;
    std::string mouseXAxis, mouseYAxis;  // empty: the mouse doesn't look
    float mouseSensitivity = 0.1f;       // axis units per pixel of motion
    Touch touch;

    // Reads <contentRoot>/settings/controls.json. A missing file gives no controls with one log
    // line; a broken one gives no controls and its problems in errors, one per fault found.
    static ControlSettings Load(const std::filesystem::path& contentRoot, std::vector<ContentError>& errors);
    // The same for text already in memory, named path in messages.
    static ControlSettings Parse(const std::string& path, std::string_view text,
                                 std::vector<ContentError>& errors);

    bool HasControl(std::string_view name) const;
};

inline std::filesystem::path ControlSettingsFile(const std::filesystem::path& contentRoot) {
    return contentRoot / "settings" / "controls.json";
}

// Key and mouse-button names as the controls file writes them ("W", "Space", "Digit1", "Left").
std::optional<Key> KeyNamed(std::string_view name);
std::optional<MouseButton> MouseButtonNamed(std::string_view name);
// "bottomLeft", "bottomRight", "topLeft", "topRight".
std::optional<ControlSettings::Corner> CornerNamed(std::string_view name);
std::string_view CornerName(ControlSettings::Corner corner);

}  // namespace eng
