/*
 * Offers each pointer event to the interface and passes it to the touch controls when the
 * interface declines. Interface presses are also recorded by pointer id, which is what Holds
 * searches.
 */
#include "engine/platform/pointer_routing.h"

namespace eng {

PointerRouting::Taker PointerRouting::Down(int pointer, Vec2 point, Reach reach) {
    // A pointer that goes down again without having lifted lost its up event: lift it first.
    Up(pointer, point);
    if (UiWidget* taken = ui_.PressAt(point, pointer)) {
        interfacePresses_[pointer] = Ref<UiWidget>(taken);
        return Taker::Interface;
    }
    if (reach == Reach::InterfaceOnly) return Taker::Nobody;
    // A mouse press off the controls stops here, where a finger with AllControls would go on to
    // PointerDown.
    if (reach == Reach::StickAndButtons && !layout_->OnControl(point)) return Taker::Nobody;
    return touch_->PointerDown(pointer, point) ? Taker::TouchControl : Taker::Nobody;
}

void PointerRouting::Move(int pointer, Vec2 point) {
    // Also reached by pointers whose press nobody took.
    if (!ui_.DragTo(point, pointer)) touch_->PointerMove(pointer, point);
}

void PointerRouting::Up(int pointer, Vec2 point) {
    interfacePresses_.erase(pointer);
    if (!ui_.ReleaseAt(point, pointer)) touch_->PointerUp(pointer, point);
}

bool PointerRouting::Holds(const UiSelectable& selectable) const {
    for (const auto& [pointer, widget] : interfacePresses_)
        if (widget.get() == &selectable) return true;
    return false;
}

}  // namespace eng
