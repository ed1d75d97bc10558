#pragma once

#include "engine/core/component.h"

namespace game {

// The main-menu panel: starts the menu music, keeps the banner hidden, and serves the play and
// free-cash buttons (where the play button leads is wired in the scene).
class MainMenuScript : public eng::Component {
  public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void UpdateUI() {}
    void PlayButton();
    void RewardButton();
};

}  // namespace game
