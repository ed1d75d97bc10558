#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/frontend/weapon_data.h"

namespace game {

// The armoury: browse the weapons, see their four property bars, buy locked ones with cash and
// equip an owned one. Browsing never equips; only the equip button and a purchase store the
// equipped weapon. A locked paint tried on an owned gun is bought like a gun (its price on the
// buy button); it goes back to the stored paint once the player moves on, so what the armoury
// shows is what the player holds. A purchase the cash does not cover says so on screen.
class Gun_parts_Script;

class WeaponSelectinScript : public eng::Component {
  public:
    std::vector<WeaponData> data;        // the index is the weapon index stored in the progress store
    eng::Ref<eng::SceneObject> Weapons;  // the 3D display, shown while the screen is
    WeaponPropertiesUI DamageUI;
    WeaponPropertiesUI RangeUI;
    WeaponPropertiesUI FireRateUI;
    WeaponPropertiesUI SpeedUI;
    eng::Ref<eng::SceneObject> SelectButton;  // the equip button, for owned weapons
    eng::Ref<eng::Text> SelectButtonText;     // "EQUIP", or "EQUIPPED" for the gun in hand
    eng::Ref<eng::SceneObject> BuyButton;     // for locked weapons and locked paints tried on
    eng::Ref<eng::Text> MessageText;          // why a purchase did not go through
    std::string UnSelectedSprite;
    std::string SelectedSprite;
    std::string LockedSprite;
    eng::Ref<eng::Text> NameText;
    eng::Ref<eng::Text> DescriptionText;
    eng::Ref<eng::Text> CashPriceText;  // its parent is the price panel
    int CurrentSelectedWeapon = 0;      // the weapon in the detail panel

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    void WeaponButton(int id);
    void CashBuyButton();
    void GoldBuyButton() {}
    void SelectButtonOnClick();
    void GetUnlockedWeapons();
    void UpdateUI();

    // A property value as its bar's text: 0.75 reads "75%".
    static std::string PercentText(float value);

  private:
    bool ValidWeapon(int id) const { return id >= 0 && id < static_cast<int>(data.size()); }
    WeaponData* Current();
    static Gun_parts_Script* GunOf(const WeaponData& weapon);
    // The current gun's locked paint that is only tried on, or -1.
    int TriedOnPaint();
    void PutBackTriedOnPaint();
    void Say(const std::string& message);
};

}  // namespace game
