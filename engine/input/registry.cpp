#include "engine/input/registry.h"

namespace eng {

// Kept so every engine folder registers the same way; the touch controls are laid out by the
// runtime, not by content.
void RegisterInputComponents(ComponentRegistry&) {}

}  // namespace eng
