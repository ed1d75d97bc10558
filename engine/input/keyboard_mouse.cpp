#include "engine/input/keyboard_mouse.h"

#include <map>

#include "engine/core/log.h"
#include "engine/input/control_settings.h"
#include "engine/math/numbers.h"

namespace eng {

void KeyboardMouse::Bind(const ControlSettings& settings) {
    ClearBindings();
    for (const ControlSettings::KeyBinding& k : settings.keys) {
        if (k.axisValue)
            BindAxis(k.key, k.control, *k.axisValue);
        else
            BindButton(k.key, k.control);
    }
    for (const ControlSettings::MouseBinding& m : settings.mouseButtons)
        BindMouseButton(m.mouseButton, m.button);
    lookXAxis = settings.mouseXAxis;
    lookYAxis = settings.mouseYAxis;
    mouseSensitivity = settings.mouseSensitivity;
}

void KeyboardMouse::ClearBindings() {
    keyButtons_.clear();
    keyAxes_.clear();
    mouseBindings_.clear();
    lookXAxis.clear();
    lookYAxis.clear();
}

void KeyboardMouse::BindButton(Key key, std::string button) {
    // KeyTrack doubles as the range check: a code at or past Count gives null, and the binding is
    // not stored.
    if (KeyTrack(key) == nullptr) return LogWarning("KeyboardMouse: no such key for '" + button + "'");
    keyButtons_.push_back({key, std::move(button)});
}

void KeyboardMouse::BindAxis(Key key, std::string axis, float value) {
    if (KeyTrack(key) == nullptr) return LogWarning("KeyboardMouse: no such key for '" + axis + "'");
    keyAxes_.push_back({key, std::move(axis), value});
}

void KeyboardMouse::BindMouseButton(MouseButton mouseButton, std::string button) {
    if (MouseTrack(mouseButton) == nullptr)
        return LogWarning("KeyboardMouse: no such mouse button for '" + button + "'");
    mouseBindings_.push_back({mouseButton, std::move(button)});
}

// Codes from outside the enum (a window that knows more keys) are ignored rather than trusted.
ButtonTrack* KeyboardMouse::KeyTrack(Key key) {
    // A negative code wraps to a huge size_t, so the one comparison below rejects it too.
    const auto i = static_cast<size_t>(key);
    return i < keys_.size() ? &keys_[i] : nullptr;
}

ButtonTrack* KeyboardMouse::MouseTrack(MouseButton mouseButton) {
    const auto i = static_cast<size_t>(mouseButton);
    return i < mouseButtons_.size() ? &mouseButtons_[i] : nullptr;
}

void KeyboardMouse::KeyDown(Key key) {
    if (ButtonTrack* t = KeyTrack(key)) t->Press();
}
void KeyboardMouse::KeyUp(Key key) {
    if (ButtonTrack* t = KeyTrack(key)) t->Release();
}
void KeyboardMouse::MouseButtonDown(MouseButton mouseButton) {
    if (ButtonTrack* t = MouseTrack(mouseButton)) t->Press();
}
void KeyboardMouse::MouseButtonUp(MouseButton mouseButton) {
    if (ButtonTrack* t = MouseTrack(mouseButton)) t->Release();
}
void KeyboardMouse::MouseMove(Vec2 delta) {
    mouseDelta_ += delta;
}

void KeyboardMouse::Publish(InputSample& sample) {
    std::array<bool, static_cast<size_t>(Key::Count)> keyHeld{};
    for (size_t i = 0; i < keys_.size(); ++i) keyHeld[i] = keys_[i].Next();
    for (const KeyButton& b : keyButtons_)
        if (keyHeld[static_cast<size_t>(b.key)]) sample.Press(b.button);

    std::map<std::string, float, std::less<>> axes;
    for (const KeyAxis& a : keyAxes_)
        if (keyHeld[static_cast<size_t>(a.key)]) axes[a.axis] += a.value;
    for (const auto& [axis, value] : axes) sample.Axis(axis, Clamp(value, -1.0f, 1.0f));

    std::array<bool, static_cast<size_t>(MouseButton::Count)> mouseHeld{};
    for (size_t i = 0; i < mouseButtons_.size(); ++i) mouseHeld[i] = mouseButtons_[i].Next();
    for (const MouseBinding& b : mouseBindings_)
        if (mouseHeld[static_cast<size_t>(b.mouseButton)]) sample.Press(b.button);

    if (!lookXAxis.empty()) sample.Axis(lookXAxis, mouseDelta_.x * mouseSensitivity);
    if (!lookYAxis.empty()) sample.Axis(lookYAxis, mouseDelta_.y * mouseSensitivity);
    mouseDelta_ = Vec2(0.0f);
}

}  // namespace eng
