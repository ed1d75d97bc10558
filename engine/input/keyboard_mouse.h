#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/input/button_track.h"
#include "engine/input/input_source.h"
#include "engine/math/types.h"

namespace eng {

// The keys the desktop build maps; the window translates its own key codes into these.
enum class Key {
    W,
    A,
    S,
    D,
    Up,
    Down,
    Left,
    Right,
    Space,
    LeftShift,
    LeftControl,
    C,
    R,
    G,
    V,
    E,
    Q,
    F,
    Tab,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Escape,
    Back,  // a phone's back key
    Count
};
// The wheel's notches count as buttons tapped once per notch.
enum class MouseButton { Left, Right, Middle, WheelUp, WheelDown, Count };

struct ControlSettings;

// Keyboard and mouse as a source of the named controls, for desktop play. Keys map to buttons or
// to axis values (opposite keys held together cancel); the mouse's motion since the last frame,
// times the sensitivity, drives the two look axes, with y up as on screen. It starts with no
// bindings: the game's come from its controls file (Bind).
class KeyboardMouse : public InputSource {
  public:
    float mouseSensitivity = 0.1f;     // axis units per pixel of mouse motion, > 0
    std::string lookXAxis, lookYAxis;  // empty: the motion drives nothing

    // Replaces every binding with the controls file's keyboard and mouse.
    void Bind(const ControlSettings& settings);
    void ClearBindings();
    void BindButton(Key key, std::string button);
    void BindAxis(Key key, std::string axis, float value);
    void BindMouseButton(MouseButton mouseButton, std::string button);

    void KeyDown(Key key);
    void KeyUp(Key key);
    void MouseButtonDown(MouseButton mouseButton);
    void MouseButtonUp(MouseButton mouseButton);
    void MouseMove(Vec2 delta);

    void Publish(InputSample& sample) override;

  private:
    struct KeyButton {
        Key key;
        std::string button;
    };
    struct KeyAxis {
        Key key;
        std::string axis;
        float value;
    };
    struct MouseBinding {
        MouseButton mouseButton;
        std::string button;
    };

    ButtonTrack* KeyTrack(Key key);
    ButtonTrack* MouseTrack(MouseButton mouseButton);

    std::array<ButtonTrack, static_cast<size_t>(Key::Count)> keys_{};
    std::array<ButtonTrack, static_cast<size_t>(MouseButton::Count)> mouseButtons_{};
    std::vector<KeyButton> keyButtons_;
    std::vector<KeyAxis> keyAxes_;
    std::vector<MouseBinding> mouseBindings_;
    Vec2 mouseDelta_{0.0f};
};

}  // namespace eng
