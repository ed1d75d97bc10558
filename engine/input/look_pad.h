#pragma once

#include <string>

#include "engine/input/touch_control.h"

namespace eng {

// The look area: how far the finger dragged since the last frame, in pixels times the
// sensitivity, is that frame's "Mouse X" / "Mouse Y"; a finger at rest reads 0.
class LookPad : public TouchControl {
  public:
    TouchShape area;
    float sensitivity = 0.1f;  // axis units per pixel dragged, > 0
    std::string xAxis, yAxis;  // the look axes the drag drives

    bool Contains(Vec2 point) const override { return area.Contains(point); }
    void Down(Vec2 point) override { last_ = point; }
    void Move(Vec2 point) override;
    void Up(Vec2 point) override { Move(point); }
    void Publish(InputSample& sample) override;

  private:
    Vec2 last_{0.0f};
    Vec2 dragged_{0.0f};  // since the last publish
};

}  // namespace eng
