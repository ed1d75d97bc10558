#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"

namespace game {

// Put on a menu button: each press plays the shared click, or this button's own clip, through
// the sound manager's effects channel.
class ButtonSoundScript : public eng::Component {
  public:
    std::string clip;              // optional; empty plays the shared click
    eng::Ref<eng::Button> button;  // the button on this object, looked up when enabled

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void PlaySound();
    // Cuts off whatever the effects channel was playing.
    void PlayCustomSound();

  private:
    using Handler = void (ButtonSoundScript::*)();
    // The listener added at enable, so disabling removes exactly it even if clip changed since.
    Handler added_ = nullptr;
};

}  // namespace game
