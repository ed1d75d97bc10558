/*
 * Sums finger movement between frames and hands it over once, scaled, as two axis values.
 */
#include "engine/input/look_pad.h"

namespace eng {

void LookPad::Move(Vec2 point) {
    dragged_ += point - last_;
    last_ = point;
}

void LookPad::Publish(InputSample& sample) {
    sample.Axis(xAxis, dragged_.x * sensitivity);
    sample.Axis(yAxis, dragged_.y * sensitivity);
    dragged_ = Vec2(0.0f);
}

}  // namespace eng
