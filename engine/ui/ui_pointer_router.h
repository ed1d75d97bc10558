#pragma once

#include <map>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/ui/ui_widget.h"

namespace eng {

class World;

// Every live widget in the order it is drawn, back to front: canvases by sort order (equal orders
// in hierarchy order), and within a canvas parents before their children and earlier siblings
// before later ones. A canvas inside another draws as part of it.
std::vector<UiWidget*> WidgetsInDrawOrder(const World& world);

// Routes fingers to the user interface before the touch controls: a press goes to the topmost
// widget under it that stops presses (a raycast-target graphic, a button, a slider); the
// selectable on that widget's object or above it takes it. The click happens when the same finger
// lifts over the same selectable. Only active, enabled widgets count.
class UiPointerRouter {
  public:
    explicit UiPointerRouter(World& world) : world_(&world) {}

    // The widget that took the press (the selectable, or the graphic that blocked it), or nullptr
    // when the press missed the interface and belongs to the touch controls.
    UiWidget* PressAt(Vec2 screenPoint, int pointerId = 0);
    // Both return whether the pointer is the interface's.
    bool DragTo(Vec2 screenPoint, int pointerId = 0);
    bool ReleaseAt(Vec2 screenPoint, int pointerId = 0);
    // What a press there would reach, without pressing: nullptr when nothing takes it or a
    // graphic that is no control covers the point.
    UiSelectable* SelectableAt(Vec2 screenPoint) const { return HitAt(screenPoint).selectable; }

  private:
    struct Hit {
        UiWidget* widget = nullptr;          // what the point landed on
        UiSelectable* selectable = nullptr;  // what handles it, if anything
    };
    Hit HitAt(Vec2 screenPoint) const;

    World* world_;
    std::map<int, Ref<UiSelectable>> presses_;  // an empty handle: a blocked press, still ours
};

}  // namespace eng
