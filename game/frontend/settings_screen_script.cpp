#include "game/frontend/settings_screen_script.h"

#include <cctype>

#include "engine/audio/mixer.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"
#include "engine/render/render_quality.h"
#include "game/frontend/front_end_links.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void SettingsScreenScript::Fields(eng::FieldList& f) {
    f("SaveButtons", SaveButtons);
    f("Sensitivity", Sensitivity);
    f("Music", Music);
    f("QualityLabel", QualityLabel);
    f.Message("SensitivitySliderOnValueChanged", this,
              &SettingsScreenScript::SensitivitySliderOnValueChanged);
    f.Message("MusicSliderOnValueChanged", this, &SettingsScreenScript::MusicSliderOnValueChanged);
    f.Message("SaveButton", this, &SettingsScreenScript::SaveButton);
    f.Message("QualityButton", this, &SettingsScreenScript::QualityButton);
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
    if (QualityLabel) {
        std::string name(eng::NameOf(StoredPreset(*prefs)));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        QualityLabel->text = "QUALITY: " + name;
    }
}

eng::QualityPreset SettingsScreenScript::StoredPreset(const PlayerPrefManager& prefs) {
    return eng::QualityPresetFromIndex(prefs.GraphicsQuality(),
                                       static_cast<eng::QualityPreset>(keys::GraphicsQuality.absent));
}

void SettingsScreenScript::QualityButton() {
    PlayerPrefManager* prefs = Progress(TypeName());
    if (prefs == nullptr) return;
    const int presets = static_cast<int>(eng::QualityPresetNames().size());
    const auto next = static_cast<eng::QualityPreset>((static_cast<int>(StoredPreset(*prefs)) + 1) % presets);
    prefs->SetGraphicsQuality(static_cast<int>(next));
    if (auto* quality = world().GetService<eng::QualitySetting>()) quality->Set(next);
    UpdateUI();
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
