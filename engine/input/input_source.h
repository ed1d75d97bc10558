#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

// What every input source holds down at the top of one frame, by control name. Several sources
// can drive the same name: buttons OR together, and of the axis values the largest magnitude wins,
// so a keyboard at rest never cancels a thumb on the stick.
class InputSample {
  public:
    struct Value {
        bool held = false;
        float axis = 0.0f;
    };

    void Press(std::string_view button);
    void Axis(std::string_view axis, float value);

    const std::map<std::string, Value, std::less<>>& values() const { return values_; }
    const Value* Find(std::string_view name) const;
    void Clear() { values_.clear(); }

  private:
    Value& At(std::string_view name);

    std::map<std::string, Value, std::less<>> values_;
};

// A device or script that drives named controls. Publish runs once per frame, at its top.
class InputSource {
  public:
    virtual ~InputSource() = default;
    virtual void Publish(InputSample& sample) = 0;
};

}  // namespace eng
