/*
 * Keeps two sliders and the stored settings in step while the screen is enabled. A slider's change
 * handler writes to PlayerPrefManager, and the manager's UpdateUI event brings stored values back
 * to the sliders. OnEnable and OnDisable add and remove that subscription as a pair.
 */
#include "game/frontend/settings_screen_script.h"

#include "engine/audio/mixer.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "game/frontend/front_end_links.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void SettingsScreenScript::Fields(eng::FieldList& f) {
    f("SaveButtons", SaveButtons);
    f("Sensitivity", Sensitivity);
    f("Music", Music);
    f.Message("SensitivitySliderOnValueChanged", this,
              &SettingsScreenScript::SensitivitySliderOnValueChanged);
    f.Message("MusicSliderOnValueChanged", this, &SettingsScreenScript::MusicSliderOnValueChanged);
    f.Message("SaveButton", this, &SettingsScreenScript::SaveButton);
}

void SettingsScreenScript::OnEnable() {
    if (PlayerPrefManager* prefs = Progress(TypeName()))
        prefs->UpdateUI.Add(this, &SettingsScreenScript::UpdateUI);
    // The event reports later changes only, so the values already stored are shown here.
    UpdateUI();
}

void SettingsScreenScript::OnDisable() {
    // The manager may be gone before this screen is disabled, for instance at shutdown, hence the
    // test.
    if (PlayerPrefManager::I) PlayerPrefManager::I->UpdateUI.Remove(this, &SettingsScreenScript::UpdateUI);
}

void SettingsScreenScript::UpdateUI() {
    const PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (prefs == nullptr) return;
    // Showing the stored values is not a move of the slider: nothing is stored or turned down.
    if (Sensitivity) Sensitivity->SetValueWithoutNotify(prefs->Sensitivity());
    if (Music) Music->SetValueWithoutNotify(prefs->Music());
}

void SettingsScreenScript::SensitivitySliderOnValueChanged() {
    PlayerPrefManager* prefs = Progress(TypeName());
    // With no manager or no slider, the stored sensitivity stays as it was.
    if (prefs != nullptr && Sensitivity) prefs->SetSensitivity(Sensitivity->value());
}

void SettingsScreenScript::MusicSliderOnValueChanged() {
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs == nullptr || !Music) return;
    prefs->SetMusic(Music->value());
    // Reads the volume back from the manager after storing it, so the mixer gets the value that
    // was kept, not the raw slider position.
    if (auto* mixer = world().GetService<eng::Mixer>()) mixer->SetVolume(prefs->Music());
}

}  // namespace game
