/*
 * Records scripted button changes on one track per name and axis values in a map; Publish steps
 * each track once and writes both into the sample.
 */
#include "engine/input/scripted_input.h"

namespace eng {

ButtonTrack& ScriptedInput::Track(std::string_view button) {
    auto it = buttons_.find(button);
    if (it == buttons_.end()) it = buttons_.emplace(std::string(button), ButtonTrack{}).first;
    return it->second;
}

void ScriptedInput::Hold(std::string_view button) {
    Track(button).Press();
}
void ScriptedInput::Release(std::string_view button) {
    Track(button).Release();
}

void ScriptedInput::Tap(std::string_view button) {
    ButtonTrack& t = Track(button);
    // Both changes land before the next Publish; the track plays them back over two frames, so the
    // press is still seen.
    t.Press();
    t.Release();
}

void ScriptedInput::SetAxis(std::string_view axis, float value) {
    auto it = axes_.find(axis);
    if (it == axes_.end())
        axes_.emplace(std::string(axis), value);
    else
        it->second = value;
}

void ScriptedInput::Publish(InputSample& sample) {
    for (auto& [name, track] : buttons_)
        if (track.Next()) sample.Press(name);
    for (const auto& [name, value] : axes_)
        if (value != 0.0f) sample.Axis(name, value);
}

}  // namespace eng
