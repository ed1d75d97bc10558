/*
 * Merges what the sources report into one entry per control name, created at rest on first
 * mention, so publishing order matters only for ties.
 */
#include "engine/input/input_source.h"

#include <cmath>

namespace eng {

InputSample::Value& InputSample::At(std::string_view name) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Value{}).first;
    return it->second;
}

void InputSample::Press(std::string_view button) {
    At(button).held = true;
}

void InputSample::Axis(std::string_view axis, float value) {
    // An infinity stored here would beat every finite value from the other sources.
    if (!std::isfinite(value)) return;
    Value& v = At(axis);
    // Strictly greater, so the first of two equal magnitudes stays: 1 then -1 reads 1.
    if (std::fabs(value) > std::fabs(v.axis)) v.axis = value;
}

const InputSample::Value* InputSample::Find(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

}  // namespace eng
