#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class Gun_parts_Script;

// One paint button of an armoury gun (its click tries the paint on, bound in the scene): a locked
// paint shows its lock and its price, and the paint on show is framed.
class PaintSwatchScript : public eng::Component {
  public:
    eng::Ref<Gun_parts_Script> Gun;
    int Paint = 0;                     // the variant's index on the gun
    eng::Ref<eng::SceneObject> Lock;   // shown while the paint is locked
    eng::Ref<eng::Text> Price;         // the locked paint's price
    eng::Ref<eng::SceneObject> Frame;  // shown while the paint is on show

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void Redraw();
};

}  // namespace game
