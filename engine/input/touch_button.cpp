/*
 * Steps the touch track once per publish and presses the bound button while it is held.
 */
#include "engine/input/touch_button.h"

namespace eng {

void TouchButton::Publish(InputSample& sample) {
    if (track_.Next()) sample.Press(button);
}

}  // namespace eng
