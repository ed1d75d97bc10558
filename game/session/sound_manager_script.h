#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/component.h"

namespace game {

// The game's music and shared sound effects, on two players: Music plays one track at a time,
// Other the short clips. Created in the first scene and kept for the whole run; the first
// instance wins. Clips are names from content/audio.
class SoundManagerScript : public eng::Component {
  public:
    static inline eng::Ref<SoundManagerScript> I;

    eng::Ref<eng::AudioPlayer> Music;  // the music channel; tracks are expected to loop
    eng::Ref<eng::AudioPlayer> Other;  // the effects channel
    std::string MainMenuMusic;
    std::string GamePlayClip;
    std::string MissionComplete;
    std::string MissionFailed;
    std::string VictoryLogoSFX;
    std::string GameOverLogoSFX;
    std::string ButtonClick;
    std::vector<std::string> killSFX;  // one is picked at random per kill

    void Awake() override;
    void Start() override;
    void Fields(eng::FieldList& f) override;

    // Each music operation restarts its track from the beginning, even when it is playing.
    void PlayMainMenuMusic() { PlayMusic(MainMenuMusic); }
    void PlayGamePlayMusic() { PlayMusic(GamePlayClip); }
    void PlayMissionCompleteMusic() { PlayMusic(MissionComplete); }
    void PlayMissionFailedMusic() { PlayMusic(MissionFailed); }
    // Replaces whatever the effects channel was playing.
    void PlaySoundOnce(const std::string& clip);
    void OnButtonClick() { PlaySoundOnce(ButtonClick); }
    // On top of the effects channel's clip, without cutting it; nothing with no kill sounds.
    void TriggerKillSFX();
    void StopAllBGSounds();

  private:
    void PlayMusic(const std::string& clip);
};

}  // namespace game
