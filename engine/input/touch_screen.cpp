/*
 * Routes each finger to the control it landed on. PointerDown records the pairing in owners_,
 * PointerMove follows it and PointerUp removes it; moves and lifts of a finger without an entry
 * are ignored.
 */
#include "engine/input/touch_screen.h"

namespace eng {

bool TouchScreen::Busy(const TouchControl* control) const {
    for (const auto& [id, owner] : owners_)
        if (owner == control) return true;
    return false;
}

bool TouchScreen::PointerDown(int id, Vec2 point) {
    // A finger that goes down again without having lifted lost its up event: lift it first.
    if (owners_.count(id) != 0) PointerUp(id, point);
    for (auto& control : controls_) {
        if (!control->Contains(point) || Busy(control.get())) continue;
        owners_[id] = control.get();
        control->Down(point);
        return true;
    }
    return false;
}

void TouchScreen::PointerMove(int id, Vec2 point) {
    auto it = owners_.find(id);
    if (it != owners_.end()) it->second->Move(point);
}

void TouchScreen::PointerUp(int id, Vec2 point) {
    auto it = owners_.find(id);
    if (it == owners_.end()) return;
    TouchControl* owner = it->second;
    // The entry goes before Up is called, so the control already counts as free by then.
    owners_.erase(it);
    owner->Up(point);
}

void TouchScreen::Publish(InputSample& sample) {
    for (auto& control : controls_) control->Publish(sample);
}

}  // namespace eng
