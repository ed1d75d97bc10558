#pragma once

#include "engine/core/component.h"
#include "engine/ui/slider.h"

namespace game {

// The settings screen: look sensitivity and music volume, each stored the moment its slider moves.
class SettingsScreenScript : public eng::Component {
  public:
    eng::Ref<eng::SceneObject> SaveButtons;  // the save button group; not touched here
    eng::Ref<eng::Slider> Sensitivity;
    eng::Ref<eng::Slider> Music;  // 0..1

    void OnEnable() override;
    void OnDisable() override;
    void Fields(eng::FieldList& f) override;

    void UpdateUI();
    void SensitivitySliderOnValueChanged();
    // Also sets the volume of all sound for the rest of the run; the next start plays music at
    // the stored volume and everything else at full until the slider moves again.
    void MusicSliderOnValueChanged();
    void SaveButton() { UpdateUI(); }
};

}  // namespace game
