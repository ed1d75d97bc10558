#include "game/progress/player_pref_manager.h"

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"

namespace game {

void PlayerPrefManager::Fields(eng::FieldList& f) {
    f("cash", cash);
    f("weapon", weapon);
    f("mode", mode);
    f("level", level);
    f("UseTestValues", UseTestValues);
}

eng::PreferenceStore& PlayerPrefManager::store() const {
    if (eng::PreferenceStore* s = world().GetService<eng::PreferenceStore>()) return *s;
    // A run without a device store still plays; it just keeps nothing.
    static const std::unique_ptr<eng::PreferenceStore> fallback = [] {
        eng::LogError("PlayerPrefManager: no preference store; progress is kept in memory only");
        return eng::PreferenceStore::InMemory();
    }();
    return *fallback;
}

void PlayerPrefManager::Awake() {
    eng::ClaimFirstInstance(I, *this);  // the earlier instance stays in charge
    object().KeepAcrossScenes();

    // Until the privacy dialog is accepted, every start begins from the first-run values.
    if (VeryFirstTimeEntery() == 0) {
        SetCash(0);
        SetSelectedMode(0);
        SetSelectedLevel(0);
        SetUnlockLevels(0);
        SetMusic(1.0f);
        SetSensitivity(keys::kFirstRunSensitivity);
        SetSelectedWeapon(0);
    }
    if (UseTestValues) {
        SetCash(cash);
        SetSelectedWeapon(weapon);
        SetSelectedMode(mode);
        SetSelectedLevel(level);
    }
}

}  // namespace game
