#pragma once

#include <string>

#include "engine/input/touch_control.h"

namespace eng {

// The movement thumbstick: a circle on screen. The finger's offset from where it touched down,
// over the radius, is the stick's value in the unit disc; inside the dead zone it reads 0.
class VirtualStick : public TouchControl {
  public:
    Vec2 center{0.0f};
    float radius = 100.0f;                     // px, > 0: the touch area and the full deflection
    float deadZone = 0.1f;                     // fraction of the radius, 0..1
    std::string horizontalAxis, verticalAxis;  // the axes the stick drives

    Vec2 value() const;

    bool Contains(Vec2 point) const override;
    void Down(Vec2 point) override;
    void Move(Vec2 point) override { current_ = point; }
    void Up(Vec2 point) override;
    void Publish(InputSample& sample) override;

  private:
    Vec2 origin_{0.0f};
    Vec2 current_{0.0f};
};

}  // namespace eng
