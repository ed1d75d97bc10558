/*
 * Advance turns a frame's sample into each control's state, and the getters only read that state
 * until the next Advance. Press and release edges come from comparing held with wasHeld, so
 * Advance must run once per frame: a second call would wipe out the edges before they are read.
 */
#include "engine/input/input_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/math/numbers.h"

namespace eng {

void InputSet::AddAxis(std::string name, AxisTuning tuning) {
    Control c;
    c.name = std::move(name);
    c.isAxis = true;
    c.tuning = tuning;
    controls_.push_back(std::move(c));
}

void InputSet::AddButton(std::string name) {
    Control c;
    c.name = std::move(name);
    controls_.push_back(std::move(c));
}

const InputSet::Control* InputSet::Find(std::string_view name) const {
    auto it =
        std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) { return c.name == name; });
    // The pointer leads into the vector, so adding another control can invalidate it.
    return it == controls_.end() ? nullptr : &*it;
}

const InputSet::Control* InputSet::Read(std::string_view name) const {
    const Control* c = Find(name);
    // An unknown name reads as zero or not held, and is logged only the first time.
    if (c == nullptr && reportedUnknown_.emplace(name).second)
        LogWarning("Input: " + name_ + " has no axis or button named '" + std::string(name) + "'");
    return c;
}

float InputSet::GetAxis(std::string_view name) const {
    const Control* c = Read(name);
    return c == nullptr ? 0.0f : c->value;
}

float InputSet::GetAxisRaw(std::string_view name) const {
    const Control* c = Read(name);
    return c == nullptr ? 0.0f : c->raw;
}

bool InputSet::GetButton(std::string_view name) const {
    const Control* c = Read(name);
    return c != nullptr && c->held;
}

bool InputSet::GetButtonDown(std::string_view name) const {
    const Control* c = Read(name);
    return c != nullptr && c->held && !c->wasHeld;
}

bool InputSet::GetButtonUp(std::string_view name) const {
    const Control* c = Read(name);
    return c != nullptr && !c->held && c->wasHeld;
}

float InputSet::Smooth(const Control& c, float deltaSeconds) {
    // With no input the value falls back at the gravity rate; otherwise it moves at the
    // sensitivity rate. A negative rate counts as zero, so the value cannot move away from its
    // target.
    if (c.raw == 0.0f) return MoveTowards(c.value, 0.0f, std::max(c.tuning.gravity, 0.0f) * deltaSeconds);
    float from = c.value;
    // Snap drops the old direction at once. From 0.8 with raw -1, sensitivity 3 and a delta of
    // 0.1, the value goes to -0.3 instead of 0.5.
    if (c.tuning.snap && from * c.raw < 0.0f) from = 0.0f;
    return MoveTowards(from, c.raw, std::max(c.tuning.sensitivity, 0.0f) * deltaSeconds);
}

void InputSet::Advance(const InputSample& sample, float deltaSeconds) {
    for (Control& c : controls_) {
        const InputSample::Value* v = sample.Find(c.name);
        // Must be saved before held is recomputed below, or no edge would ever show.
        c.wasHeld = c.held;
        if (c.isAxis) {
            const float sampled = v == nullptr ? 0.0f : v->axis;
            // Look deltas are unbounded; sticks and keys stay within [-1, 1].
            c.raw = c.tuning.smoothed ? Clamp(sampled, -1.0f, 1.0f) : sampled;
            c.value = c.tuning.smoothed ? Smooth(c, deltaSeconds) : c.raw;
            // Based on raw, so an axis counts as released at once while its smoothed value is
            // still easing back.
            c.held = c.raw != 0.0f;
        } else {
            // An axis value bound to a button presses it at any amount other than zero.
            c.held = v != nullptr && (v->held || v->axis != 0.0f);
            c.raw = c.value = c.held ? 1.0f : 0.0f;
        }
    }
}

}  // namespace eng
