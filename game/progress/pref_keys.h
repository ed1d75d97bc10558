#pragma once

#include <string>
#include <string_view>

#include "engine/storage/preference_store.h"

namespace game {

// Every key the game keeps on the device, letter for letter (misspellings included: stored files
// depend on them), with the value a read returns when the key was never written.
template <class T>
struct PrefKey {
    std::string name;
    T absent;
};
using IntKey = PrefKey<int>;
using FloatKey = PrefKey<float>;

namespace keys {
inline const IntKey SelectedMode{"SelectedMode", 0};
inline const IntKey SelectedLevel{"SelectedLevel", 0};
inline const IntKey UnlockLevels{"UnlockLevels", 0};
inline const IntKey Cash{"Cash", 0};
inline const IntKey EquipedWeapon{"EquipedWeapon", 0};
inline const FloatKey Music{"Music", 0.0f};
// The look sensitivity. Never written reads as the first start's value, not 0: a stored 0 freezes
// the look, and a store that lost the key (or a scene started without the splash) must not.
inline constexpr float kFirstRunSensitivity = 10.0f;
inline const FloatKey PlayerMoveSpeed{"Player_MoveSpeed", kFirstRunSensitivity};
inline const IntKey VeryFirstTimeEntery{"VeryFirstTimeEntery", 0};
inline const IntKey PlayerHeals{"Player_Heals", 15};
inline const IntKey PrimaryWeaponID{"PrimaryWeaponID", 0};
inline const IntKey FirstAccept{"FirstAccept", 0};
inline const IntKey InsulinTutorial{"insulinTutorial", 0};
inline const IntKey HaveHealthKit{"haveHealthKit", 0};
// 1 once a mission has ended in a result (won or lost): until then no advertisement interrupts.
inline const IntKey FirstMissionOver{"FirstMissionOver", 0};
// The drawing preset, 0 low, 1 medium, 2 high (eng::QualityPreset); read when the window opens.
inline const IntKey GraphicsQuality{"GraphicsQuality", 1};

// The Controls settings: our own keys; never written reads as today's behaviour.
inline const FloatKey LookYawScale{"LookYawScale", 1.0f};      // times the look sensitivity, turning
inline const FloatKey LookPitchScale{"LookPitchScale", 1.0f};  // times the look sensitivity, tilting
inline const FloatKey LookAimScale{"LookAimScale", 1.0f};      // times the aimed sensitivity
inline const IntKey LookInvertY{"LookInvertY", 0};
inline const IntKey CrouchHold{"CrouchHold", 0};  // 1: crouch while the button is held, else it toggles
inline const IntKey AutoFire{"AutoFire", 0};      // 1: fire while the cross-hair is on an enemy
inline const IntKey AimAssist{"AimAssist", 0};    // 0 off, 1 low, 2 high

// Composed keys are plain concatenations, indexes in decimal.
inline IntKey WeaponUnloked(int weaponId) {
    return {"WeaponUnloked" + std::to_string(weaponId), 0};
}
inline IntKey GunPaints(std::string_view gunName) {
    return {std::string(gunName) + "Paints", 0};
}
inline IntKey GunPaintIsUnlocked(std::string_view gunName, int paintIndex) {
    return {std::string(gunName) + "Paints" + std::to_string(paintIndex) + "Isunlocked", 0};
}
inline IntKey SlotIsGunUnlocked(int slotIndex) {
    return {std::to_string(slotIndex) + "IsGunUnlocked", 0};
}
}  // namespace keys

inline int Read(const eng::PreferenceStore& store, const IntKey& key) {
    return store.GetInt(key.name, key.absent);
}
inline float Read(const eng::PreferenceStore& store, const FloatKey& key) {
    return store.GetFloat(key.name, key.absent);
}
inline void Write(eng::PreferenceStore& store, const IntKey& key, int value) {
    store.SetInt(key.name, value);
}
inline void Write(eng::PreferenceStore& store, const FloatKey& key, float value) {
    store.SetFloat(key.name, value);
}

}  // namespace game
