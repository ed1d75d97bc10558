#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_source.h"

namespace eng {

// How GetAxis follows an axis's raw value.
struct AxisTuning {
    float sensitivity = 3.0f;  // units/s towards a non-zero raw value, > 0
    float gravity = 3.0f;      // units/s back to 0 once the raw value is 0, > 0
    bool snap = true;          // a raw value of the other sign starts from 0 instead of sweeping back
    bool smoothed = true;      // false: GetAxis reads the raw value (look deltas must not lag)
};

// A named set of axes and buttons as the game reads them during one frame. Every control answers
// all five reads: a button reads as the axis 0 or 1, an axis is held while its raw value is not 0.
// Reading a name the set doesn't have logs one line (once per name) and gives 0 or false.
class InputSet {
  public:
    explicit InputSet(std::string name) : name_(std::move(name)) {}

    void AddAxis(std::string name, AxisTuning tuning = {});
    void AddButton(std::string name);
    void Clear() { controls_.clear(); }
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    const std::string& name() const { return name_; }

    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;  // pressed this frame
    bool GetButtonUp(std::string_view name) const;    // released this frame

    // Takes this frame's raw values from the sample; controls it doesn't mention are at rest.
    void Advance(const InputSample& sample, float deltaSeconds);

  private:
    struct Control {
        std::string name;
        bool isAxis = false;
        AxisTuning tuning;
        float raw = 0.0f;
        float value = 0.0f;
        bool held = false;
        bool wasHeld = false;
    };

    const Control* Find(std::string_view name) const;
    const Control* Read(std::string_view name) const;  // Find, logging a miss once
    static float Smooth(const Control& c, float deltaSeconds);

    std::string name_;
    std::vector<Control> controls_;
    mutable std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace eng
