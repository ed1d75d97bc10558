#include "game/session/sound_manager_script.h"

#include "engine/core/field_types.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "game/progress/player_pref_manager.h"

namespace game {

void SoundManagerScript::Awake() {
    eng::ClaimFirstInstance(I, *this);  // the first instance keeps playing
    object().KeepAcrossScenes();
    ReportProblems();
}

void SoundManagerScript::Start() {
    if (I != this) return;
    // Read once: later the settings screen turns the global volume instead.
    if (Music && PlayerPrefManager::I) Music->SetVolume(PlayerPrefManager::I->Music());
}

void SoundManagerScript::Fields(eng::FieldList& f) {
    f("Music", Music).Required();
    f("Other", Other).Required();
    f("MainMenuMusic", MainMenuMusic);
    f("GamePlayClip", GamePlayClip);
    f("MissionComplete", MissionComplete);
    f("MissionFailed", MissionFailed);
    f("VictoryLogoSFX", VictoryLogoSFX);
    f("GameOverLogoSFX", GameOverLogoSFX);
    f("ButtonClick", ButtonClick);
    f("killSFX", killSFX);
    f.Message("PlayMainMenuMusic", this, &SoundManagerScript::PlayMainMenuMusic);
    f.Message("PlayGamePlayMusic", this, &SoundManagerScript::PlayGamePlayMusic);
    f.Message("PlayMissionCompleteMusic", this, &SoundManagerScript::PlayMissionCompleteMusic);
    f.Message("PlayMissionFailedMusic", this, &SoundManagerScript::PlayMissionFailedMusic);
    f.Message("OnButtonClick", this, &SoundManagerScript::OnButtonClick);
    f.Message("TriggerKillSFX", this, &SoundManagerScript::TriggerKillSFX);
    f.Message("StopAllBGSounds", this, &SoundManagerScript::StopAllBGSounds);
}

void SoundManagerScript::PlayMusic(const std::string& clip) {
    if (!Music) return;
    Music->Stop();
    Music->SetClip(clip);
    Music->Play();
}

void SoundManagerScript::PlaySoundOnce(const std::string& clip) {
    if (!Other) return;
    Other->SetClip(clip);
    Other->Play();
}

void SoundManagerScript::TriggerKillSFX() {
    if (!Other || killSFX.empty()) return;
    const int pick = world().rng().Range(0, static_cast<int>(killSFX.size()));
    Other->PlayOneShot(killSFX[static_cast<size_t>(pick)]);
}

void SoundManagerScript::StopAllBGSounds() {
    if (Music) Music->Stop();
    if (Other) Other->Stop();
}

}  // namespace game
