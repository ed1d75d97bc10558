#pragma once

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/input/touch_control.h"

namespace eng {

// The on-screen controls and the fingers on them. A finger belongs to the control it went down on
// until it lifts, so a thumb on the stick and a finger on fire never interfere, and a finger that
// slides from the stick over a button does not press it. Each control takes one finger at a time;
// a second finger landing on a busy control falls through to the next control under it.
class TouchScreen : public InputSource {
  public:
    // Controls are tried in the order added.
    template <class C>
    C& Add() {
        auto control = std::make_unique<C>();
        C& c = *control;
        controls_.push_back(std::move(control));
        return c;
    }

    // Pointer ids are the window's finger ids. Returns whether a control took the finger.
    bool PointerDown(int id, Vec2 point);
    void PointerMove(int id, Vec2 point);
    void PointerUp(int id, Vec2 point);

    void Publish(InputSample& sample) override;

  private:
    bool Busy(const TouchControl* control) const;

    std::vector<std::unique_ptr<TouchControl>> controls_;
    std::map<int, TouchControl*> owners_;
};

}  // namespace eng
