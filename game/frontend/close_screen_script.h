#pragma once

#include "engine/core/component.h"

namespace game {

// A marker content may put on a panel's close control; it has no fields and does nothing.
class CloseScreenScript : public eng::Component {};

}  // namespace game
