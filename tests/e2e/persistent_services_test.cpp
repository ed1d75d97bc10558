// What the splash scene creates and keeps for the whole run: one sound manager whose music plays
// across scene loads, and the loading overlay every scene change goes through.
#include <gtest/gtest.h>

#include "engine/audio/clip_library.h"
#include "game/frontend/button_sound_script.h"
#include "game/progress/player_pref_manager.h"
#include "tests/e2e/game_run.h"

namespace {

using test::GameRun;

TEST(PersistentServices, LoadingTheSplashAgainKeepsOneSoundManagerAndTheMusicPlaysOn) {
    GameRun run;
    run.StartMission({});
    run.Seconds(1);
    game::SoundManagerScript* first = game::SoundManagerScript::I.get();
    const eng::AudioPlayer& music = *first->Music;
    ASSERT_TRUE(music.isPlaying());
    const double before = music.time();

    ASSERT_TRUE(run.runtime().scenes().Load("Splash", eng::Scenes::LoadMode::Single));
    run.Frames(1);  // the splash asks for the gameplay scene again, which lands a frame later
    EXPECT_EQ(run.world().FindObjectsOfType<game::SoundManagerScript>(true).size(), 1u);
    EXPECT_EQ(run.world().FindObjectsOfType<game::LoadingScript>(true).size(), 1u);
    EXPECT_EQ(run.world().FindObjectsOfType<game::PlayerPrefManager>(true).size(), 1u);
    EXPECT_EQ(game::SoundManagerScript::I.get(), first);
    EXPECT_EQ(first->object().scene(), &run.world().persistentScene());
    EXPECT_TRUE(music.isPlaying());
    EXPECT_EQ(music.clip(), "music_mission");
    EXPECT_GT(music.time(), before) << "not restarted";
}

TEST(PersistentServices, TheLoadingBarAddsUpEachFramesProgressAndHidesOnceTheBuiltSceneWasCovered) {
    GameRun run;
    run.StartMission({});
    game::LoadingScript& overlay = *game::LoadingScript::I;
    overlay.FillImage->SetFillAmount(1.0f);

    overlay.LoadGamePlaySceneScene();
    ASSERT_TRUE(overlay.async);
    EXPECT_TRUE(overlay.LoadingCanvas->activeSelf());
    EXPECT_LE(overlay.FillImage->fillAmount(), 0.9f) << "the bar starts again from empty";

    float fill = overlay.FillImage->fillAmount();
    float progress = overlay.async->progress();
    int frames = 0;
    while (!overlay.async->isDone() && frames < 10000) {
        run.Frames(1);
        ++frames;
        if (overlay.async->isDone()) break;
        ASSERT_TRUE(overlay.LoadingCanvas->activeSelf()) << "frame " << frames;
        // Progress never falls, so each frame adds at least what the last one saw.
        EXPECT_GE(overlay.FillImage->fillAmount(), std::min(1.0f, fill + progress) - 1e-6f)
            << "frame " << frames;
        fill = overlay.FillImage->fillAmount();
        progress = overlay.async->progress();
    }
    ASSERT_TRUE(overlay.async->isDone());
    // The frame that built the scene, the longest of the load, is drawn under the full bar.
    EXPECT_TRUE(overlay.LoadingCanvas->activeSelf()) << "covering the frame that built the scene";
    run.Frames(1);
    EXPECT_FALSE(overlay.LoadingCanvas->activeSelf()) << "hidden the frame after the load is done";
    EXPECT_EQ(run.world().activeScene()->name(), "GamePlay");
}

TEST(PersistentServices, AFailedLoadHidesTheOverlayAndKeepsTheScene) {
    GameRun run;
    run.StartMission({});
    eng::Scene* gameplay = run.world().activeScene();
    game::LoadingScript& overlay = *game::LoadingScript::I;
    overlay.Run(overlay.LoadYourAsyncScene("NoSuchScene"));
    ASSERT_TRUE(run.LoadUntil([&] { return overlay.async->isDone(); }));
    run.Frames(1);
    EXPECT_FALSE(overlay.LoadingCanvas->activeSelf());
    EXPECT_EQ(run.world().activeScene(), gameplay);
    EXPECT_TRUE(GameRun::PlayerActive());
    EXPECT_TRUE(run.log().Contains("LoadingScript: \"NoSuchScene\" did not load"));
}

// A clip that is missing or broken plays as silence with one log line; the shipped names must
// all be sound recipes that render.
TEST(PersistentServices, EveryClipTheGameNamesRendersFromItsRecipe) {
    GameRun run;
    run.StartMission({});
    const game::SoundManagerScript& sound = *game::SoundManagerScript::I;
    std::vector<std::string> names = {sound.MainMenuMusic, sound.GamePlayClip,   sound.MissionComplete,
                                      sound.MissionFailed, sound.VictoryLogoSFX, sound.GameOverLogoSFX,
                                      sound.ButtonClick};
    names.insert(names.end(), sound.killSFX.begin(), sound.killSFX.end());
    for (const game::ButtonSoundScript* b : run.world().FindObjectsOfType<game::ButtonSoundScript>(true))
        if (!b->clip.empty()) names.push_back(b->clip);

    auto& library = *run.world().GetService<eng::ClipLibrary>();
    eng::LogCapture log;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_GT(library.Get(name)->length(), 0.02);
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

}  // namespace
