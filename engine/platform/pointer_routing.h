#pragma once

#include <map>

#include "engine/core/ref.h"
#include "engine/input/touch_screen.h"
#include "engine/platform/touch_layout.h"
#include "engine/ui/ui_pointer_router.h"

namespace eng {

// Fingers and the uncaptured mouse, in screen pixels (bottom-left origin, y up). A press goes to
// the interface first; what it lets through goes to the touch controls. Each pointer stays with
// whichever took its press until it lifts, so a thumb sliding off a button never drags the look.
class PointerRouting {
  public:
    enum class Taker { Interface, TouchControl, Nobody };
    // Fingers reach every touch control; the mouse only the stick and the buttons, and nothing
    // but the interface while the touch controls are hidden.
    enum class Reach { AllControls, StickAndButtons, InterfaceOnly };

    PointerRouting(World& world, TouchScreen& touch, const TouchLayout& layout)
        : ui_(world), touch_(&touch), layout_(&layout) {}

    Taker Down(int pointer, Vec2 point, Reach reach);
    void Move(int pointer, Vec2 point);
    void Up(int pointer, Vec2 point);

    // A pointer is holding this selectable down (its pressed look).
    bool Holds(const UiSelectable& selectable) const;

  private:
    UiPointerRouter ui_;
    TouchScreen* touch_;
    const TouchLayout* layout_;
    std::map<int, Ref<UiWidget>> interfacePresses_;
};

}  // namespace eng
