#pragma once

#include "engine/core/event.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"
#include "game/progress/pref_keys.h"

namespace game {

// Typed access to the progress the game keeps between runs. Created with the first scene and kept
// across every later one; the first instance wins. Every property reads and writes the store
// directly, so nothing here can go stale.
class PlayerPrefManager : public eng::Component {
  public:
    static inline eng::Ref<PlayerPrefManager> I;

    using UpdateUserInterface = eng::Event<>;
    // Menu screens subscribe while enabled, to redraw after a purchase with cash.
    UpdateUserInterface UpdateUI;

    // Development overrides, set in the scene; written over the stored values at start.
    int cash = 0;
    int weapon = 0;
    int mode = 0;
    int level = 0;
    bool UseTestValues = false;

    void Awake() override;
    void Fields(eng::FieldList& f) override;

    int VeryFirstTimeEntery() const { return Read(keys::VeryFirstTimeEntery); }
    void SetVeryFirstTimeEntery(int v) { Write(keys::VeryFirstTimeEntery, v); }
    float Sensitivity() const { return Read(keys::PlayerMoveSpeed); }
    void SetSensitivity(float v) { Write(keys::PlayerMoveSpeed, v); }
    float Music() const { return Read(keys::Music); }
    void SetMusic(float v) { Write(keys::Music, v); }
    int GraphicsQuality() const { return Read(keys::GraphicsQuality); }
    void SetGraphicsQuality(int v) { Write(keys::GraphicsQuality, v); }
    int Cash() const { return Read(keys::Cash); }
    void SetCash(int v) { Write(keys::Cash, v); }
    int SelectedWeapon() const { return Read(keys::EquipedWeapon); }
    void SetSelectedWeapon(int v) { Write(keys::EquipedWeapon, v); }
    int SelectedMode() const { return Read(keys::SelectedMode); }
    void SetSelectedMode(int v) { Write(keys::SelectedMode, v); }
    int SelectedLevel() const { return Read(keys::SelectedLevel); }
    void SetSelectedLevel(int v) { Write(keys::SelectedLevel, v); }
    int UnlockLevels() const { return Read(keys::UnlockLevels); }
    void SetUnlockLevels(int v) { Write(keys::UnlockLevels, v); }

    // No floor at zero: the armoury checks the cash suffices before it calls.
    int PlayerHeals() const { return Read(keys::PlayerHeals); }
    void SetPlayerHeals(int v) { Write(keys::PlayerHeals, v); }
    int PrimaryWeaponID() const { return Read(keys::PrimaryWeaponID); }
    int InsulinTutorial() const { return Read(keys::InsulinTutorial); }
    void SetInsulinTutorial(int v) { Write(keys::InsulinTutorial, v); }
    int HaveHealthKit() const { return Read(keys::HaveHealthKit); }
    int FirstMissionOver() const { return Read(keys::FirstMissionOver); }
    void SetFirstMissionOver(int v) { Write(keys::FirstMissionOver, v); }
    int SlotIsGunUnlocked(int slot) const { return Read(keys::SlotIsGunUnlocked(slot)); }
    void DeductCurrency(int amount) { SetCash(Cash() - amount); }
    void WeaponUnlocked(int WeaponID) { Write(keys::WeaponUnloked(WeaponID), 1); }
    int GetWeaponStatus(int WeaponID) const { return Read(keys::WeaponUnloked(WeaponID)); }
    void UpdateAllUI() { UpdateUI.Invoke(); }
    // The writes inside are stored together or not at all (see PreferenceStore::WriteTogether).
    bool WriteTogether(const std::function<void()>& writes) { return store().WriteTogether(writes); }

    float LookYawScale() const { return Read(keys::LookYawScale); }
    float LookPitchScale() const { return Read(keys::LookPitchScale); }
    float LookAimScale() const { return Read(keys::LookAimScale); }
    bool LookInvertY() const { return Read(keys::LookInvertY) == 1; }
    bool CrouchHold() const { return Read(keys::CrouchHold) == 1; }
    bool AutoFire() const { return Read(keys::AutoFire) == 1; }
    int AimAssist() const { return Read(keys::AimAssist); }

    // The device's store, for the feature components that keep keys of their own.
    eng::PreferenceStore& store() const;

  private:
    template <class T>
    T Read(const PrefKey<T>& key) const {
        return game::Read(store(), key);
    }
    template <class T>
    void Write(const PrefKey<T>& key, T value) {
        game::Write(store(), key, value);
    }
};

}  // namespace game
