#pragma once

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace eng {

// On a panel that needs the mouse: while it is shown, the window frees a pointer captured for
// mouse look, and a click does not capture it again, so the panel's controls can be clicked at
// once (a full-screen advertisement, a dialog over play). The player captures it again by
// clicking into the view once the panel has gone.
class ReleasesPointer : public Component {
  public:
    // Some panel of the world that needs the pointer is on screen.
    static bool AnyShown(const World& world) { return !world.ObjectsOfType<ReleasesPointer>().empty(); }
};

}  // namespace eng
