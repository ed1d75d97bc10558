#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace game {

class itemInfo_Script;

// On a gun model, in the armoury or in the player's hands: shows one of its paint variants and,
// in the armoury, remembers the chosen one per gun.
class Gun_parts_Script : public eng::Component {
  public:
    std::string GunName;                             // the gun's key prefix in the progress store
    std::vector<eng::Ref<eng::SceneObject>> Paints;  // one per variant, each with itemInfo_Script
    bool IsGameGun = false;                          // the in-mission gun never stores a paint

    void Start() override;
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    // Shows variant id; stores it as the gun's paint when it is unlocked (armoury only).
    void ActivePaints(int id);
    const std::vector<eng::Ref<eng::SceneObject>>& GetPaints() const { return Paints; }

    // The stored paint again, after a locked one was only tried on.
    void ShowStoredPaint();
    // The variant on show (-1 before the gun has started), and a variant's record (null when
    // there is none).
    int ShownPaint() const { return shown_; }
    itemInfo_Script* PaintInfo(int id) const;
    bool ShowsLockedPaint() const;
    // A paint bought in the armoury: unlocked for good and stored as the gun's paint.
    void UnlockPaint(int id);

    eng::Event<> PaintShown;  // a variant was put on show: the armoury's controls redraw

  private:
    void Show(int id);  // id within Paints

    int shown_ = -1;
};

}  // namespace game
