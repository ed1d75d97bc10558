#pragma once

#include "engine/core/component.h"

namespace game {

// A button's forward navigation: shows the next panel and hides this one. A conditional one leaves
// the click to other code, which calls OpenScreen() after its own checks (mode selection).
class OpenScreenScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> ThisScreen;  // the panel to close; optional
    eng::Ref<eng::SceneObject> NextScreen;  // the panel to open
    bool Conditinal = false;

    void Start() override;
    void Fields(eng::FieldList& f) override;

    void OpenScreen();
};

}  // namespace game
