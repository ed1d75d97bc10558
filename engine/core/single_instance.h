#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/world.h"

namespace eng {

// The "first wins" rule of a single-instance registry: the first live component takes the slot;
// a later one destroys its own object (at the end of the frame) and leaves the slot alone.
// True when `self` holds the slot.
template <class T>
bool ClaimFirstInstance(Ref<T>& slot, T& self) {
    if (slot && slot.get() != &self) {
        self.world().Destroy(&self.object());
        return false;
    }
    slot = &self;
    return true;
}

}  // namespace eng
