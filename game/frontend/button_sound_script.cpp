#include "game/frontend/button_sound_script.h"

#include "engine/core/field_types.h"
#include "game/session/sound_manager_script.h"

namespace game {

void ButtonSoundScript::Fields(eng::FieldList& f) {
    f("clip", clip);
    f.Message("PlaySound", this, &ButtonSoundScript::PlaySound);
    f.Message("PlayCustomSound", this, &ButtonSoundScript::PlayCustomSound);
}

void ButtonSoundScript::OnEnable() {
    button = object().GetComponent<eng::Button>();
    if (!button) return;
    added_ = clip.empty() ? &ButtonSoundScript::PlaySound : &ButtonSoundScript::PlayCustomSound;
    button->onClick.Add(this, added_);
}

void ButtonSoundScript::OnDisable() {
    // added_ stays null when OnEnable found no button, so there is then no listener to remove.
    if (button && added_ != nullptr) button->onClick.Remove(this, added_);
    added_ = nullptr;
}

void ButtonSoundScript::PlaySound() {
    if (SoundManagerScript::I) SoundManagerScript::I->OnButtonClick();
}

void ButtonSoundScript::PlayCustomSound() {
    if (!SoundManagerScript::I || !SoundManagerScript::I->Other) return;
    eng::AudioPlayer& effects = *SoundManagerScript::I->Other;
    effects.Stop();
    effects.SetClip(clip);
    effects.Play();
}

}  // namespace game
