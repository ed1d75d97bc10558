#pragma once

#include "engine/core/component.h"

namespace game {

// The exit confirmation: yes leaves the game; no does nothing by itself (the dialog's own
// controls close it).
class ExitScreenScript : public eng::Component {
  public:
    void Fields(eng::FieldList& f) override;

    void Yes();
    void No() {}
};

}  // namespace game
