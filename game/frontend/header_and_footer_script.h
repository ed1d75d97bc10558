#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

// The menus' header bar: the player's cash, redrawn whenever it is shown and whenever the
// progress store announces a change (a purchase in the armoury).
class HeaderAndFooterScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> Header;  // the bar; not touched here
    eng::Ref<eng::Text> CashText;

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void UpdateUI();
};

}  // namespace game
