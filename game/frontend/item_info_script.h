#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace game {

// One paint variant of a gun: whether it is unlocked, and the reveal that draws its paint in over
// the painted parts whenever the variant is shown.
class itemInfo_Script : public eng::Component {
  public:
    std::string ItemName;
    int ItemPrice = 0;
    bool IS_Unlocked = false;
    bool Ispaint = false;  // the variant applies PaintMat
    eng::Material PaintMat;
    std::vector<eng::Ref<eng::SceneObject>> PaintParts;  // objects whose renderers carry the paint
    float GunShowinVal = 0.0f;                           // reveal progress, 0 .. just above 1

    void OnEnable() override;
    void Fields(eng::FieldList& f) override;

    const std::string& GetItemName() const { return ItemName; }
    int GetItemPrice() const { return ItemPrice; }
    bool GetIsUnlocked() const { return IS_Unlocked; }
    void SetIsUnlocked(bool value) { IS_Unlocked = value; }

  private:
    void SetProgress(float value);
    eng::Sequence Reveal();
};

}  // namespace game
