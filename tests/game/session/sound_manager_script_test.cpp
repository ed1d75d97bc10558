#include "game/session/sound_manager_script.h"

#include <gtest/gtest.h>

#include "tests/game/session/sound_fixture.h"

namespace {

using SoundManagerScript = test::SoundFixture;

TEST_F(SoundManagerScript, MusicPlaysAtTheStoredVolumeAndEachTrackRestartsFromItsBeginning) {
    EXPECT_FLOAT_EQ(music().volume(), 0.4f);
    using Play = void (*)(game::SoundManagerScript&);
    struct Case {
        Play play;
        const char* clip;
    } cases[] = {{[](game::SoundManagerScript& s) { s.PlayMainMenuMusic(); }, "menu"},
                 {[](game::SoundManagerScript& s) { s.PlayGamePlayMusic(); }, "mission"},
                 {[](game::SoundManagerScript& s) { s.PlayMissionCompleteMusic(); }, "won"},
                 {[](game::SoundManagerScript& s) { s.PlayMissionFailedMusic(); }, "lost"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        c.play(*sound);
        test::StepFrames(world, 30);
        EXPECT_EQ(music().clip(), c.clip);
        EXPECT_NEAR(music().time(), 0.5, 0.02);
        c.play(*sound);
        EXPECT_LT(music().time(), 0.02) << "the same track again starts over";
    }
}

TEST_F(SoundManagerScript, KillSoundsLayerOverTheEffectsClipWhileStingsReplaceIt) {
    sound->PlaySoundOnce("death");
    const int voices = mixer.voiceCount();
    sound->TriggerKillSFX();
    EXPECT_EQ(effects().clip(), "death");
    EXPECT_TRUE(effects().isPlaying()) << "the death sound is not cut";
    EXPECT_EQ(mixer.voiceCount(), voices + 1);

    sound->PlaySoundOnce(sound->VictoryLogoSFX);
    EXPECT_EQ(effects().clip(), "victory");
    EXPECT_EQ(mixer.voiceCount(), voices + 1) << "the sting took the death sound's place; the kill plays on";

    sound->killSFX.clear();
    sound->TriggerKillSFX();
    EXPECT_EQ(mixer.voiceCount(), voices + 1) << "no kill sounds: nothing plays";

    sound->PlayGamePlayMusic();
    sound->StopAllBGSounds();
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(effects().isPlaying());
}

TEST_F(SoundManagerScript, ALaterCopyDestroysItsOwnObjectAndTheFirstKeepsPlaying) {
    sound->PlayGamePlayMusic();
    test::StepFrames(world, 30);
    eng::Scene& again = world.CreateScene("Splash");
    eng::SceneObject& o = world.CreateObject("SoundManager", &again);
    o.AddComponent<game::SoundManagerScript>();
    const eng::Ref<eng::SceneObject> copy(o);
    world.ActivateScene(again);
    test::StepFrames(world, 1);

    EXPECT_FALSE(copy);
    EXPECT_EQ(game::SoundManagerScript::I.get(), sound);
    EXPECT_EQ(sound->object().scene(), &world.persistentScene());
    EXPECT_EQ(music().clip(), "mission");
    EXPECT_GT(music().time(), 0.5);
}

}  // namespace
