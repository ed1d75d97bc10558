/*
 * Late in each frame, writes the current gun's rounds into the HUD label. The gun is found through
 * the inventory's current slot, and a slot without an active gun blanks the text.
 */
#include "game/player/ammo_counter_text.h"

#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "game/player/generic_shooter.h"
#include "game/player/weaponselector.h"

namespace game {

void AmmoCounterText::Fields(eng::FieldList& f) {
    f("label", label).Required();
    f("inventory", inventory);
}

void AmmoCounterText::LateUpdate() {
    // The HUD lives in the gameplay scene and the player in its own, loaded later.
    if (!inventory) inventory = weaponselector::Live(world());
    if (!label || !inventory) return;
    const genericShooter* gun = nullptr;
    const int slot = inventory->currentweapon;
    // currentweapon is checked against the list first, so a negative or past-the-end slot or an
    // empty entry leaves gun null and the label blank.
    if (slot >= 0 && slot < static_cast<int>(inventory->Weapons.size()) &&
        inventory->Weapons[static_cast<std::size_t>(slot)]) {
        const eng::SceneObject& held = inventory->Weapons[static_cast<std::size_t>(slot)]->object();
        if (held.activeInHierarchy()) gun = held.GetComponent<genericShooter>();
    }
    label->text = gun == nullptr ? std::string()
                                 : std::to_string(gun->currentammo) + " / " + std::to_string(gun->ammobag);
}

}  // namespace game
