#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game {

// The touch-controls set as the player's components read it; a world without the input service
// (a bare test world) reads every control at rest.
class TouchControls {
  public:
    explicit TouchControls(const eng::Component& reader)
        : set_(reader.world().GetService<eng::Input>()
                   ? &reader.world().GetService<eng::Input>()->TouchControls()
                   : nullptr) {}

    float Axis(std::string_view name) const { return set_ ? set_->GetAxis(name) : 0.0f; }
    float AxisRaw(std::string_view name) const { return set_ ? set_->GetAxisRaw(name) : 0.0f; }
    bool Held(std::string_view name) const { return set_ && set_->GetButton(name); }
    bool Pressed(std::string_view name) const { return set_ && set_->GetButtonDown(name); }

  private:
    const eng::InputSet* set_;
};

}  // namespace game
