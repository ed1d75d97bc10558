#pragma once

#include <string>

#include "engine/input/button_track.h"
#include "engine/input/touch_control.h"

namespace eng {

// An on-screen button bound to a button name: held from the finger going down inside it until
// that finger lifts, wherever it has slid to meanwhile.
class TouchButton : public TouchControl {
  public:
    TouchShape area;
    std::string button;

    bool Contains(Vec2 point) const override { return area.Contains(point); }
    void Down(Vec2) override { track_.Press(); }
    void Move(Vec2) override {}
    void Up(Vec2) override { track_.Release(); }
    void Publish(InputSample& sample) override;

  private:
    ButtonTrack track_;
};

}  // namespace eng
