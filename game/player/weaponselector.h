#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace game {

class playercontroller;

// The player's guns, one slot each: draws the armoury's choice at the start, switches with short
// holster and draw sequences, hides the gun on ladders, keeps a reserve count per slot and feeds
// the sniper zoom slider to the current gun. Guns hear "doRetract", "doNormal" and "pickAmmo".
class weaponselector : public eng::Component {
  public:
    std::vector<eng::Ref<eng::Transform>> Weapons;  // the slot number is the index
    std::vector<std::string> WeaponsImage;          // HUD icon (sprite) per slot
    eng::Ref<eng::Image> Imagetarget;
    std::vector<bool> HaveWeapons;  // rebuilt at creation from the store, so no content field
    std::vector<int> WeaponsAmmo;
    int currentweapon = 0;
    int equipWeapon = 1000;  // 1000: nothing equipped through SwitchWeaponWithIndex yet
    bool isOnce = false;
    int previousWeapon = 0;
    int weaponIndex = 0;  // the slot hidden while climbing
    bool hideweapons = false, oldhideweapons = false;
    bool canswitch = false;
    float lastGrenade = 0.0f;
    float Switchdelay = 0.0f;  // scene time before which SwitchWeaponNP does nothing
    int currentammo = 10;
    eng::Ref<eng::Slider> AimSlider;
    eng::Ref<eng::SceneObject> AIM;  // the plain cross-hair
    std::string switchsound;
    eng::Ref<eng::AudioPlayer> myaudioSource;
    eng::Ref<playercontroller> playercontrol;
    bool Testing = false;  // start with the scene's currentweapon

    static constexpr float kDrawTime = 0.5f;      // s
    static constexpr float kHolsterTime = 0.15f;  // s

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    void SwitchWeaponWithIndex(int weaponID);
    void NextWeapon();
    void PreviousWeapon();
    void SwitchWeaponNP(int dir);
    void EquipPrimaryWeapon();
    void PickAmmo(int weapon, int amount);
    void InitCurrentWeaponAmmo(int amount);
    void UpdateCurrentWeaponAmmo(int amount);
    void showAIM(bool val);
    void OnAimValueChanged();
    void playSwithSound();
    // The live inventory the HUD and the guns read, first in hierarchy order; null while none is.
    static weaponselector* Live(const eng::World& world);

    eng::Sequence selectWeapon(int index);
    eng::Sequence hidecurrentWeapon(int index);
    eng::Sequence unhidecurrentWeapon(int index);

  private:
    eng::SceneObject* Gun(int slot) const;  // null for a slot out of range or empty
    void ShowIcon(int slot);
    static constexpr int kNumberedSlots = 9;  // "Weapon1".."Weapon9"
    int SlotCount() const { return static_cast<int>(Weapons.size()); }
    void ReadSwitchControls();
};

}  // namespace game
