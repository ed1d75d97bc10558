#pragma once

#include <optional>

#include "engine/input/keyboard_mouse.h"

namespace eng {

// The desktop keys by their place on the keyboard (SDL scancodes), so WASD sits under the left
// hand whatever the layout prints on the caps. Keys the game doesn't map give nothing.
std::optional<Key> KeyForScancode(int scancode);

}  // namespace eng
