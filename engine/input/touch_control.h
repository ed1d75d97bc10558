#pragma once

#include "engine/input/input_source.h"
#include "engine/math/types.h"

namespace eng {

// Screen positions are pixels with the origin at the bottom-left corner and y up; the window flips
// its own top-left events before it feeds them in.

// The area a touch control answers in: a rectangle or a circle.
struct TouchShape {
    enum class Kind { Rectangle, Circle };

    static TouchShape Rectangle(Vec2 min, Vec2 size);
    static TouchShape Circle(Vec2 center, float radius);
    bool Contains(Vec2 point) const;

    Kind kind = Kind::Rectangle;
    Vec2 min{0.0f};     // px, rectangle
    Vec2 size{0.0f};    // px, rectangle, >= 0
    Vec2 center{0.0f};  // px, circle
    float radius = 0;   // px, circle, >= 0
};

// An on-screen control fed by one finger at a time: the finger that went down inside it, until it
// lifts. The touch screen routes fingers; a control only sees its own.
class TouchControl {
  public:
    virtual ~TouchControl() = default;

    virtual bool Contains(Vec2 point) const = 0;
    virtual void Down(Vec2 point) = 0;
    virtual void Move(Vec2 point) = 0;
    virtual void Up(Vec2 point) = 0;
    virtual void Publish(InputSample& sample) = 0;
};

}  // namespace eng
