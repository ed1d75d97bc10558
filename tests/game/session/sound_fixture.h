#pragma once

#include <gtest/gtest.h>

#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/sound_manager_script.h"
#include "tests/support/probe.h"

namespace test {

inline std::shared_ptr<const eng::AudioClip> Tone(double seconds) {
    return std::make_shared<const eng::AudioClip>(
        1, 48000, std::vector<float>(static_cast<size_t>(seconds * 48000), 0.1f));
}

// The splash scene's sound manager as content sets it up: two players on children, long tracks
// and short effects, over a store whose music volume the player set to 0.4.
struct SoundFixture : ::testing::Test {
    eng::Mixer mixer;
    eng::ClipLibrary library{"/nonexistent-content"};
    std::unique_ptr<eng::PreferenceStore> store = eng::PreferenceStore::InMemory();
    eng::World world;
    eng::Scene& splash = world.CreateScene("Splash");
    game::SoundManagerScript* sound = nullptr;

    SoundFixture() {
        mixer.Install(world);
        world.SetService(&library);
        world.SetService(store.get());
        for (const char* track : {"menu", "mission", "won", "lost"}) library.Add(track, Tone(30.0));
        for (const char* effect : {"victory", "defeat", "click", "death", "own", "kill_a", "kill_b"})
            library.Add(effect, Tone(1.0));
        store->SetInt("VeryFirstTimeEntery", 1);
        store->SetFloat("Music", 0.4f);

        world.CreateObject("PlayerPrefManager", &splash).AddComponent<game::PlayerPrefManager>();
        sound = &AddSoundManager();
        world.ActivateScene(splash);
        world.Step(kFrame);  // started
    }

    game::SoundManagerScript& AddSoundManager() {
        eng::SceneObject& o = world.CreateObject("SoundManager", &splash);
        auto& s = o.AddComponent<game::SoundManagerScript>();
        s.Music = Player(o, "Music");
        s.Other = Player(o, "Other");
        s.MainMenuMusic = "menu";
        s.GamePlayClip = "mission";
        s.MissionComplete = "won";
        s.MissionFailed = "lost";
        s.VictoryLogoSFX = "victory";
        s.GameOverLogoSFX = "defeat";
        s.ButtonClick = "click";
        s.killSFX = {"kill_a", "kill_b"};
        return s;
    }

    eng::AudioPlayer& music() { return *sound->Music; }
    eng::AudioPlayer& effects() { return *sound->Other; }

  private:
    eng::AudioPlayer* Player(eng::SceneObject& parent, const char* name) {
        eng::SceneObject& child = world.CreateObject(name, &splash);
        child.transform().SetParent(&parent.transform());
        auto& p = child.AddComponent<eng::AudioPlayer>();
        p.playOnAwake = false;
        return &p;
    }
};

}  // namespace test
