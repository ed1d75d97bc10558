/*
 * Puts an AudioPlayer in a world with a mixer and checks what it does as time moves on. Stepping
 * the world advances playback, Pull reads mixed output samples, and the mixer's voice count shows
 * which sounds are still alive. Expected sums and times rest on the levels and lengths of the
 * clips "half", "second" and "click". Two tables cover playing length and bad settings, while the
 * single tests cover one-shots, pausing, looping, volume, shutdown and missing clips or services.
 */
#include "engine/audio/audio_player.h"
#include "engine/core/field_limits.h"

#include <gtest/gtest.h>

#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "tests/engine/audio/audio_fixture.h"

namespace {

using eng::AudioPlayer;
using test::StepFrames;

// Frames stepped until the player stops, up to a limit.
int FramesUntilSilent(eng::World& world, AudioPlayer& player, int limit) {
    int frames = 0;
    // The player is asked before each step, so one that is already silent gives 0. A result equal
    // to the limit can mean it was still playing.
    while (player.isPlaying() && frames < limit) {
        world.Step(test::kFrame);
        ++frames;
    }
    return frames;
}

struct LengthCase {
    const char* name;
    float timeScale;
    float pitch;
    int frames;  // of 1/60 s real time
};

class PlayingTime : public test::AudioFixture, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(PlayingTime, EndsOnRealTimeWhateverTheTimeScale) {
    const LengthCase& c = GetParam();
    AudioPlayer& player = AddPlayer("half");
    player.SetPitch(c.pitch);
    world.clock().SetTimeScale(c.timeScale);
    player.Play();
    // The limit lies far above the longest expected run of 60 frames, so a player that does not
    // end fails the comparison instead of hanging the test.
    EXPECT_EQ(FramesUntilSilent(world, player, 1000), c.frames);
}

// Expected frames are 0.5 s / pitch * 60: 30 at pitch 1, 15 at pitch 2 and 60 at pitch 0.5. The
// time scale has no part in the sum.
const LengthCase kLengths[] = {
    {"HalfSecondAt60", 1.0f, 1.0f, 30},      {"UnderPause", 0.01f, 1.0f, 30},
    {"InBulletTime", 0.001f, 1.0f, 30},      {"PitchTwoHalvesIt", 1.0f, 2.0f, 15},
    {"PitchHalfDoublesIt", 0.01f, 0.5f, 60},
};

INSTANTIATE_TEST_SUITE_P(Table, PlayingTime, ::testing::ValuesIn(kLengths),
                         [](const auto& info) { return std::string(info.param.name); });

using AudioPlayerTest = test::AudioFixture;

TEST_F(AudioPlayerTest, OneShotPlaysOverTheClipWithoutCuttingIt) {
    AudioPlayer& player = AddPlayer("second");
    player.Play();
    StepFrames(world, 10);
    player.PlayOneShot("click");
    player.PlayOneShot("click", 0.5f);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f + 0.125f + 0.0625f) << "all three are heard";
    StepFrames(world, 10);
    EXPECT_TRUE(player.isPlaying());
    // Pull mixed one more output frame at 48 kHz, so the position is 20 steps plus 1/48000 s.
    EXPECT_NEAR(player.time(), 20 / 60.0 + 1 / 48000.0, 1e-9);
    EXPECT_EQ(mixer.voiceCount(), 1) << "the one-shots have played out";
}

TEST_F(AudioPlayerTest, StopPauseAndUnPauseActOnTheMainClip) {
    AudioPlayer& player = AddPlayer("second");
    player.Play();
    player.PlayOneShot("second");
    StepFrames(world, 6);
    player.Pause();
    EXPECT_FALSE(player.isPlaying());
    StepFrames(world, 6);
    // Six steps of 1/60 s make 0.1 s; the six steps after Pause must add nothing.
    EXPECT_NEAR(player.time(), 0.1, 1e-9) << "paused time stands still";
    player.UnPause();
    StepFrames(world, 6);
    EXPECT_NEAR(player.time(), 0.2, 1e-9);
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.time(), 0.0);
    // Eighteen steps, 0.3 s, have passed since the one-shot began. The voice left must be that
    // one, as Stop has ended the main clip.
    EXPECT_EQ(mixer.voiceCount(), 1) << "the one-shot plays on";
    player.Play();
    EXPECT_EQ(player.time(), 0.0);
}

TEST_F(AudioPlayerTest, LoopKeepsPlaying) {
    AudioPlayer& player = AddPlayer("half");
    player.SetLoop(true);
    player.Play();
    StepFrames(world, 100);
    EXPECT_TRUE(player.isPlaying());
    // 100 steps are 1.667 s, which is three whole passes of 0.5 s plus 0.167 s into the fourth.
    EXPECT_NEAR(player.time(), 100 / 60.0 - 1.5, 1e-9);
    player.SetLoop(false);
    // 0.333 s of the fourth pass remain, which is 20 steps.
    EXPECT_EQ(FramesUntilSilent(world, player, 100), 20) << "ending the loop lets the pass finish";
}

TEST_F(AudioPlayerTest, VolumeAndMuteReachPlayingVoices) {
    AudioPlayer& player = AddPlayer("second");
    player.Play();
    player.PlayOneShot("click");
    player.SetVolume(0.5f);
    // The volume was set after both voices had started, so it has to reach them in the mixer: 0.5
    // * 0.5 for the clip and 0.125 * 0.5 for the one-shot.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.25f + 0.0625f);
    player.SetMute(true);
    EXPECT_EQ(Pull(1)[0], 0.0f);
    EXPECT_TRUE(player.isPlaying()) << "muted is still playing";
}

TEST_F(AudioPlayerTest, DisablingOrDestroyingThePlayerSilencesAllItsVoices) {
    AudioPlayer& player = AddPlayer("second");
    player.Play();
    player.PlayOneShot("second");
    player.SetEnabled(false);
    // Counted without a step in between: disabling must release the voices at once.
    EXPECT_EQ(mixer.voiceCount(), 0);
    player.SetEnabled(true);
    player.Play();
    player.PlayOneShot("second");
    world.Destroy(&speaker);
    // Destruction is given one step to take effect before the voices are counted.
    world.Step(test::kFrame);
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(AudioPlayerTest, PlayOnAwakePlaysWhenEnabled) {
    eng::Scene& level = world.CreateScene("Level");
    auto& player = world.CreateObject("Radio", &level).AddComponent<AudioPlayer>();
    player.SetClip("second");
    // The clip is set while the scene is still inactive, so activation finds it in place. The test
    // makes no call to Play.
    world.ActivateScene(level);
    EXPECT_TRUE(player.isPlaying());
}

TEST_F(AudioPlayerTest, UnknownClipIsSilenceWithOneLogLine) {
    AudioPlayer& player = AddPlayer("shot_rilfe");
    eng::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        player.Play();
        player.PlayOneShot("shot_rilfe");
        world.Step(test::kFrame);
    }
    // Six requests for the same unknown name, three through each call, share a single line.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'shot_rilfe'"));
    EXPECT_FALSE(player.isPlaying());
}

TEST(AudioPlayerAlone, WithoutServicesItSaysSoOnceAndStaysQuiet) {
    // A bare world instead of the fixture's, so the player finds no mixer.
    eng::World world;
    eng::LogCapture log;
    auto& player = world.CreateObject("Speaker").AddComponent<AudioPlayer>();
    player.SetClip("click");
    for (int i = 0; i < 3; ++i) player.Play();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(log.Count("no Mixer"), 1);
}

// Sets a content field by name, as the loader does.
template <class T>
void SetField(eng::Component& c, std::string_view name, T value) {
    struct Setter : eng::FieldList {
        std::string_view name;
        T value;
        void OnField(std::string_view n, eng::FieldRef f) override {
            // Name and type must both match, otherwise the field keeps its value without any sign:
            // a double passed for a float field changes nothing. The write goes straight to memory
            // past the player's setters, which is how an out-of-range value gets in.
            if (n == name && f.type == &eng::FieldTypeOf<T>()) *static_cast<T*>(f.ptr) = value;
        }
    } setter;
    setter.name = name;
    setter.value = value;
    c.Fields(setter);
}

struct BadSetting {
    const char* field;
    float value;
    const char* problem;
    float clamped;
};

class BadSettings : public test::AudioFixture, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(BadSettings, AreReportedAndClampedWhenThePlayerWakes) {
    const BadSetting& c = GetParam();
    eng::Scene& level = world.CreateScene("Level");
    auto& player = world.CreateObject("Radio", &level).AddComponent<AudioPlayer>();
    SetField(player, c.field, c.value);
    std::vector<std::string> problems;
    // The check has to run before activation, because waking replaces the bad value and would
    // leave nothing to report.
    eng::CheckComponent(player, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], c.problem);

    eng::LogCapture log;
    world.ActivateScene(level);
    EXPECT_EQ(log.Lines().size(), 1u);
    // Any field name other than "volume" reads the pitch, so a row for a third setting needs its
    // own getter here.
    EXPECT_EQ(std::string(c.field) == "volume" ? player.volume() : player.pitch(), c.clamped);
}

// NaN has no nearest bound, so it gets a fixed result: 0 for volume and 1 for pitch. Pitch
// excludes 0, so values at or below it end at 0.01 instead.
const BadSetting kBadSettings[] = {
    {"volume", -0.5f, "volume: expected 0 to 1, found -0.5", 0.0f},
    {"volume", 3.0f, "volume: expected 0 to 1, found 3", 1.0f},
    {"volume", std::nanf(""), "volume: expected 0 to 1, found nan", 0.0f},
    {"pitch", 0.0f, "pitch: expected > 0 and <= 16, found 0", 0.01f},
    {"pitch", -2.0f, "pitch: expected > 0 and <= 16, found -2", 0.01f},
    {"pitch", std::nanf(""), "pitch: expected > 0 and <= 16, found nan", 1.0f},
};

INSTANTIATE_TEST_SUITE_P(Table, BadSettings, ::testing::ValuesIn(kBadSettings));

}  // namespace
