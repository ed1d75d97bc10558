/*
 * Registers the members of the armoury's weapon structs with the field list under string names.
 * WeaponData nests the others: its four bars and two prices are structs with Fields of their own.
 */
#include "game/frontend/weapon_data.h"

#include "engine/core/field_types.h"

namespace game {

void WeaponProperties::Fields(eng::FieldList& f) {
    f("Value", Value).Range(0, 1);
}

void WeaponPurchasing::Fields(eng::FieldList& f) {
    f("Use", Use);
    // A price below 0 would pass the armoury's cash check at any balance.
    f("Price", Price).Min(0).Unit("cash");
}

void WeaponPropertiesUI::Fields(eng::FieldList& f) {
    f("FillImage", FillImage);
    f("PercentageText", PercentageText);
}

void WeaponData::Fields(eng::FieldList& f) {
    f("Name", Name);
    f("Description", Description);
    f("WeaponObject", WeaponObject);
    f("Damage", Damage);
    f("Range", Range);
    f("FireRate", FireRate);
    f("Speed", Speed);
    f("IsPurchased", IsPurchased);
    f("Gold", Gold);
    f("Cash", Cash);
    f("ButtonNameText", ButtonNameText);
    f("ButtonImage", ButtonImage);
    f("LockImage", LockImage);
}

}  // namespace game
