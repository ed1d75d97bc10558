/*
 * Forwards weapon switches to the weaponselector on the same object and remembers the last index
 * that wasn't the temporary one. After EquipWeapon(4) and EquipWeapon(31), EquipWeaponLastWeapon
 * switches back to 4.
 */
#include "game/mission/custom_player_handler_scipt.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"

namespace game {

void CustomPlayerHandlerScipt::Fields(eng::FieldList& f) {
    f("weaponToEquipID", weaponToEquipID);
    f.Message("EquipWeapon", this, &CustomPlayerHandlerScipt::EquipWeapon);
    f.Message("EquipWeaponLastWeapon", this, &CustomPlayerHandlerScipt::EquipWeaponLastWeapon);
}

void CustomPlayerHandlerScipt::Awake() {
    playerHandler = object().GetComponent<playercontroller>();
    weaponHandler = object().GetComponent<weaponselector>();
    // Replaces whatever the field held, so a return before any EquipWeapon goes to index 0.
    weaponToEquipID = 0;
}

void CustomPlayerHandlerScipt::EquipWeapon(int weaponID) {
    // The index is remembered even when there is no weaponselector to switch.
    if (weaponID != kTemporaryWeapon) weaponToEquipID = weaponID;
    if (weaponHandler) weaponHandler->SwitchWeaponWithIndex(weaponID);
}

void CustomPlayerHandlerScipt::EquipWeaponLastWeapon() {
    if (weaponHandler) weaponHandler->SwitchWeaponWithIndex(weaponToEquipID);
}

}  // namespace game
