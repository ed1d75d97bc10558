#pragma once

#include "engine/core/component.h"

namespace game {

class playercontroller;
class weaponselector;

// Weapon shortcuts for controls on the player: weapon 31 is a temporary one that
// EquipWeaponLastWeapon returns from.
class CustomPlayerHandlerScipt : public eng::Component {
  public:
    static constexpr int kTemporaryWeapon = 31;

    eng::Ref<playercontroller> playerHandler;
    eng::Ref<weaponselector> weaponHandler;
    int weaponToEquipID = 0;

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    void EquipWeapon(int weaponID);
    void EquipWeaponLastWeapon();
};

}  // namespace game
