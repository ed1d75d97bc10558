#pragma once

#include "engine/core/component.h"
#include "engine/render/render_quality.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

class PlayerPrefManager;

// The settings screen: look sensitivity and music volume, each stored the moment its slider moves,
// and the drawing quality, stored and drawn with from the moment its button is pressed.
class SettingsScreenScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> SaveButtons;  // the save button group; not touched here
    eng::Ref<eng::Slider> Sensitivity;
    eng::Ref<eng::Slider> Music;       // 0..1
    eng::Ref<eng::Text> QualityLabel;  // optional: "QUALITY: MEDIUM"

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void UpdateUI();
    void SensitivitySliderOnValueChanged();
    // Also sets the volume of all sound for the rest of the run; the next start plays music at
    // the stored volume and everything else at full until the slider moves again.
    void MusicSliderOnValueChanged();
    void SaveButton() { UpdateUI(); }
    // The next preset round low, medium, high. Edge smoothing follows at the next start.
    void QualityButton();

  private:
    // An out-of-range stored value reads as the default.
    static eng::QualityPreset StoredPreset(const PlayerPrefManager& prefs);
};

}  // namespace game
