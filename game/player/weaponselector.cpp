#include "game/player/weaponselector.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/player/generic_shooter.h"
#include "game/player/playercontroller.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"

namespace game {

void weaponselector::Fields(eng::FieldList& f) {
    f("Weapons", Weapons).Required();
    f("WeaponsImage", WeaponsImage);
    f("Imagetarget", Imagetarget);
    f("WeaponsAmmo", WeaponsAmmo);
    f("currentweapon", currentweapon);
    f("equipWeapon", equipWeapon);
    f("isOnce", isOnce);
    f("previousWeapon", previousWeapon);
    f("weaponIndex", weaponIndex);
    f("hideweapons", hideweapons);
    f("oldhideweapons", oldhideweapons);
    f("canswitch", canswitch);
    f("lastGrenade", lastGrenade);
    f("Switchdelay", Switchdelay);
    f("currentammo", currentammo);
    f("AimSlider", AimSlider);
    f("AIM", AIM);
    f("switchsound", switchsound);
    f("myaudioSource", myaudioSource);
    f("playercontrol", playercontrol);
    f("Testing", Testing);
    // Senders use these strings, so a renamed method must keep its string to stay reachable.
    f.Message("SwitchWeaponWithIndex", this, &weaponselector::SwitchWeaponWithIndex);
    f.Message("NextWeapon", this, &weaponselector::NextWeapon);
    f.Message("PreviousWeapon", this, &weaponselector::PreviousWeapon);
    f.Message("SwitchWeaponNP", this, &weaponselector::SwitchWeaponNP);
    f.Message("EquipPrimaryWeapon", this, &weaponselector::EquipPrimaryWeapon);
    f.Message("InitCurrentWeaponAmmo", this, &weaponselector::InitCurrentWeaponAmmo);
    f.Message("UpdateCurrentWeaponAmmo", this, &weaponselector::UpdateCurrentWeaponAmmo);
    f.Message("showAIM", this, &weaponselector::showAIM);
    f.Message("OnAimValueChanged", this, &weaponselector::OnAimValueChanged);
    f.Message("playSwithSound", this, &weaponselector::playSwithSound);
}

void weaponselector::Validate(std::vector<std::string>& problems) const {
    if (Weapons.empty()) problems.push_back("Weapons: expected at least one gun, found none");
    // An empty icon list is accepted and means no icons; a partly filled one is reported, since
    // icons and guns share the slot index.
    if (!WeaponsImage.empty() && WeaponsImage.size() != Weapons.size())
        problems.push_back("WeaponsImage: expected one icon per slot (" + std::to_string(Weapons.size()) +
                           "), found " + std::to_string(WeaponsImage.size()));
    const int slots = static_cast<int>(Weapons.size());
    if (weaponIndex < 0 || weaponIndex >= slots)
        problems.push_back("weaponIndex: expected a slot 0.." + std::to_string(slots - 1) + ", found " +
                           std::to_string(weaponIndex));
    if (previousWeapon < 0 || previousWeapon >= slots)
        problems.push_back("previousWeapon: expected a slot 0.." + std::to_string(slots - 1) + ", found " +
                           std::to_string(previousWeapon));
}

void weaponselector::Awake() {
    ReportProblems();
    if (AimSlider) AimSlider->SetValue(AimSlider->maxValue);
    playercontrol = object().GetComponent<playercontroller>();
    for (const auto& gun : Weapons)
        if (gun) gun->object().SetActive(false);
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (!Testing && prefs != nullptr) currentweapon = prefs->SelectedWeapon();
    canswitch = true;
    HaveWeapons.assign(Weapons.size(), false);
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (WeaponsAmmo.size() < Weapons.size()) WeaponsAmmo.resize(Weapons.size(), 0);
    // Owned: the slot's own flag, or the armoury's purchase of the gun of that index (the
    // armoury lists the rig's slots in order); the gun drawn at the start is in the hands anyway.
    for (int i = 0; i < SlotCount(); ++i) {
        HaveWeapons[static_cast<size_t>(i)] =
            prefs != nullptr && (prefs->SlotIsGunUnlocked(i) == 1 || prefs->GetWeaponStatus(i) == 1);
        if (HaveWeapons[static_cast<size_t>(i)] && currentweapon < 0) currentweapon = i;
    }
    // A stored choice the rig has no slot for (a gun removed since) draws the first slot.
    if (currentweapon < 0 || currentweapon >= SlotCount()) {
        if (!Weapons.empty())
            eng::LogWarning("weaponselector: stored weapon " + std::to_string(currentweapon) +
                            " is not one of the " + std::to_string(SlotCount()) + " slots; drawing slot 0");
        currentweapon = 0;
    }
    if (currentweapon < SlotCount()) HaveWeapons[static_cast<size_t>(currentweapon)] = true;
    Switchdelay = static_cast<float>(world().clock().timeSinceSceneLoad()) + 0.5f;
}

// The HUD asks every frame, also while no player is loaded: the world's list of inventories,
// not a walk over every object.
weaponselector* weaponselector::Live(const eng::World& world) {
    return world.FindObjectOfType<weaponselector>();
}

void weaponselector::OnEnable() {
    showAIM(true);
}

void weaponselector::Start() {
    Run(selectWeapon(currentweapon));
}

// The switching controls: next and previous step among the owned guns, a number draws that
// slot when it is owned. Not while the gun is put away on a ladder.
void weaponselector::ReadSwitchControls() {
    const eng::Input* input = world().GetService<eng::Input>();
    if (input == nullptr || hideweapons) return;
    const eng::InputSet& buttons = input->VirtualInput();
    if (buttons.GetButtonDown("NextWeapon")) return SwitchWeaponNP(1);
    if (buttons.GetButtonDown("PreviousWeapon")) return SwitchWeaponNP(-1);
    for (int slot = 0; slot < SlotCount() && slot < kNumberedSlots; ++slot)
        if (buttons.GetButtonDown("Weapon" + std::to_string(slot + 1)) &&
            HaveWeapons[static_cast<size_t>(slot)] && slot != currentweapon)
            return SwitchWeaponWithIndex(slot);
}

void weaponselector::Update() {
    ReadSwitchControls();
    if (hideweapons == oldhideweapons) return;
    Run(hideweapons ? hidecurrentWeapon(weaponIndex) : unhidecurrentWeapon(weaponIndex));
}

// Gives null both for an index outside the list and for an empty slot, so callers need a single
// check.
eng::SceneObject* weaponselector::Gun(int slot) const {
    if (slot < 0 || slot >= SlotCount()) return nullptr;
    const auto& gun = Weapons[static_cast<size_t>(slot)];
    return gun ? &gun->object() : nullptr;
}

eng::Sequence weaponselector::selectWeapon(int index) {
    for (const auto& gun : Weapons)
        if (gun) gun->object().SetActive(false);
    if (playercontrol) SetActiveIfSet(playercontrol->lowAmmoTM, false);
    if (eng::SceneObject* previous = Gun(previousWeapon))
        previous->BroadcastMessage("doRetract", {}, eng::SendOptions::DontRequireReceiver);
    co_await eng::Wait(kDrawTime);
    // Every other gun goes, not just the previous one: an earlier draw that ended meanwhile would
    // otherwise leave two guns in the hands.
    for (int slot = 0; slot < SlotCount(); ++slot)
        if (eng::SceneObject* other = Gun(slot); other != nullptr && slot != index) other->SetActive(false);
    // The index belongs to this sequence, so a later switch that changes currentweapon doesn't
    // alter which gun this draw brings up.
    eng::SceneObject* gun = Gun(index);
    if (gun == nullptr) {
        eng::LogWarning("weaponselector: no gun in slot " + std::to_string(index) + "; nothing drawn");
        co_return;
    }
    gun->SetActive(true);
    gun->BroadcastMessage("doNormal", {}, eng::SendOptions::DontRequireReceiver);
}

eng::Sequence weaponselector::hidecurrentWeapon(int index) {
    if (eng::SceneObject* gun = Gun(index))
        gun->BroadcastMessage("doRetract", {}, eng::SendOptions::DontRequireReceiver);
    co_await eng::Wait(kHolsterTime);
    // Looked up again after the wait instead of reusing the earlier pointer, as the slot may have
    // changed meanwhile.
    if (eng::SceneObject* gun = Gun(index)) gun->SetActive(false);
    oldhideweapons = hideweapons;
}

eng::Sequence weaponselector::unhidecurrentWeapon(int index) {
    co_await eng::Wait(kHolsterTime);
    if (eng::SceneObject* gun = Gun(index)) {
        gun->SetActive(true);
        gun->BroadcastMessage("doNormal", {}, eng::SendOptions::DontRequireReceiver);
    }
    // Matching the two flags marks the change as handled, and Update then stops reacting to it.
    oldhideweapons = hideweapons;
}

void weaponselector::ShowIcon(int slot) {
    if (Imagetarget && slot >= 0 && slot < static_cast<int>(WeaponsImage.size()))
        Imagetarget->sprite = WeaponsImage[static_cast<size_t>(slot)];
}

void weaponselector::SwitchWeaponWithIndex(int weaponID) {
    // Asking for the slot this method last equipped does nothing, so the gun isn't lowered and
    // raised again.
    if (equipWeapon == weaponID) return;
    if (weaponID < 0 || weaponID >= SlotCount()) {
        eng::LogWarning("weaponselector: SwitchWeaponWithIndex(" + std::to_string(weaponID) +
                        ") names no slot; the gun stays");
        return;
    }
    Run(selectWeapon(weaponID));
    // Must come before equipWeapon is overwritten. After a first switch, equipWeapon still names
    // the old slot even when NextWeapon has already moved currentweapon: going from 1 to 2
    // holsters 1 and draws 2.
    Run(hidecurrentWeapon(isOnce ? equipWeapon : currentweapon));
    isOnce = true;
    equipWeapon = currentweapon = weaponID;
    ShowIcon(weaponID);
}

// Stops at the last slot instead of wrapping: with 4 slots, 3 stays 3. Ownership isn't checked
// here or in PreviousWeapon, unlike in SwitchWeaponNP.
void weaponselector::NextWeapon() {
    if (currentweapon < SlotCount() - 1) ++currentweapon;
    SwitchWeaponWithIndex(currentweapon);
}

void weaponselector::PreviousWeapon() {
    if (currentweapon >= 1) --currentweapon;
    SwitchWeaponWithIndex(currentweapon);
}

// Visits each slot at most once: with nothing owned the search ends where it began.
void weaponselector::SwitchWeaponNP(int dir) {
    const float now = static_cast<float>(world().clock().timeSinceSceneLoad());
    if (now < Switchdelay) return;
    // Set before the search, so an attempt that finds nothing also uses up the half second.
    Switchdelay = now + 0.5f;
    const int slots = SlotCount();
    if (slots == 0) return;
    const int start = currentweapon;
    int slot = start;
    bool found = false;
    for (int step = 0; step < slots; ++step) {
        // The remainder keeps the sign of the left side in C++. With 4 slots, stepping up from 3
        // gives 4 % 4 = 0, while stepping down from 0 gives -1, which the next line turns into 3.
        slot = (slot + dir) % slots;
        if (slot < 0) slot = slots - 1;
        if (HaveWeapons[static_cast<size_t>(slot)]) {
            found = true;
            break;
        }
    }
    if (!found) {
        eng::LogInfo("weaponselector: no other owned gun to switch to");
        return;
    }
    currentweapon = slot;
    // The last step of a full circle lands on the starting slot, so if that is the only owned gun
    // it is found again and must not be redrawn.
    if (slot == start) return;
    Run(selectWeapon(slot));
    ShowIcon(slot);
}

void weaponselector::EquipPrimaryWeapon() {
    Run(selectWeapon(PlayerPrefManager::I ? PlayerPrefManager::I->PrimaryWeaponID() : 0));
}

// Ammo can be added to a slot that isn't drawn; its gun is just not told. The current gun receives
// the new total, not the amount: 30 held plus 10 picked up sends 40. Unlike the other broadcasts
// here, this one requires a receiver.
void weaponselector::PickAmmo(int weapon, int amount) {
    if (weapon < 0 || weapon >= static_cast<int>(WeaponsAmmo.size())) {
        eng::LogWarning("weaponselector: PickAmmo for slot " + std::to_string(weapon) +
                        ", which doesn't exist");
        return;
    }
    WeaponsAmmo[static_cast<size_t>(weapon)] += amount;
    if (weapon != currentweapon) return;
    if (eng::SceneObject* gun = Gun(weapon))
        gun->BroadcastMessage("pickAmmo", WeaponsAmmo[static_cast<size_t>(weapon)],
                              eng::SendOptions::RequireReceiver);
}

// Adds to the count, whereas UpdateCurrentWeaponAmmo replaces it: with 20 stored, 30 gives 50 here
// and 30 there. The list is filled first if still empty, so a call ahead of Awake isn't lost for
// want of a slot.
void weaponselector::InitCurrentWeaponAmmo(int amount) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (currentweapon >= 0 && currentweapon < static_cast<int>(WeaponsAmmo.size()))
        WeaponsAmmo[static_cast<size_t>(currentweapon)] += amount;
}

void weaponselector::UpdateCurrentWeaponAmmo(int amount) {
    if (currentweapon >= 0 && currentweapon < static_cast<int>(WeaponsAmmo.size()))
        WeaponsAmmo[static_cast<size_t>(currentweapon)] = amount;
}

void weaponselector::showAIM(bool val) {
    SetActiveIfSet(AIM, val);
}

// Writes the slider's value to the current slot's shooter alone; the other guns keep their own
// aimFOV.
void weaponselector::OnAimValueChanged() {
    eng::SceneObject* gun = Gun(currentweapon);
    auto* shooter = gun != nullptr ? gun->GetComponentInChildren<genericShooter>(true) : nullptr;
    if (shooter != nullptr && AimSlider) shooter->aimFOV = AimSlider->value();
}

void weaponselector::playSwithSound() {
    if (myaudioSource && !switchsound.empty()) myaudioSource->PlayOneShot(switchsound, 1.0f);
}

}  // namespace game
