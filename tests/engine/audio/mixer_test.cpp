/*
 * Checks the mixer's output sample by sample and its count of mixed frames against real time.
 * Stepping the world makes it mix as much as the elapsed time asks for, while Pull fetches a few
 * interleaved stereo frames directly.
 */
#include "engine/audio/mixer.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/audio_fixture.h"

namespace {

using test::Steady;

struct PullCase {
    const char* name;
    double frame;  // s of real time per frame
    int frames;
    std::int64_t expected;
};

class HeadlessPull : public test::AudioFixture, public ::testing::WithParamInterface<PullCase> {};

TEST_P(HeadlessPull, MixesExactlyTheFramesOfTheRealTimeThatPassed) {
    const PullCase& c = GetParam();
    world.clock().SetTimeScale(0.01f);  // the audio clock ignores it
    test::StepFrames(world, c.frames, c.frame);
    EXPECT_EQ(mixer.framesMixed(), c.expected);
}

// Expected is real seconds * 48000. A step of 1/7 s is 6857.14 frames; dropping the fraction each
// time would give 47999 after seven. The one-second hitch counts as 1/3 s, so 16000.
const PullCase kPulls[] = {
    {"SixtyFramesOf60", 1.0 / 60, 60, 48000},
    {"TenMinutesOf60", 1.0 / 60, 36000, 28800000},
    {"At144", 1.0 / 144, 144, 48000},
    {"SeventhsCarryTheirFraction", 1.0 / 7, 7, 48000},
    {"HitchIsCappedLikeTheClock", 1.0, 1, 16000},
};

INSTANTIATE_TEST_SUITE_P(Table, HeadlessPull, ::testing::ValuesIn(kPulls),
                         [](const auto& info) { return std::string(info.param.name); });

using MixerTest = test::AudioFixture;

TEST_F(MixerTest, GlobalVolumeScalesTheOutputAndTheSumIsClamped) {
    mixer.Play(Steady(1.0, 0.5f), {});
    EXPECT_FLOAT_EQ(Pull(4)[0], 0.5f);
    mixer.SetVolume(0.5f);
    // Index 1 is the second side of the first frame, so the volume is seen to reach both sides.
    EXPECT_FLOAT_EQ(Pull(4)[1], 0.25f);
    mixer.SetVolume(1.0f);
    mixer.Play(Steady(1.0, 0.8f), {});
    // 0.5 + 0.8 would be 1.3 without the clamp.
    EXPECT_FLOAT_EQ(Pull(4)[0], 1.0f);
    mixer.SetVolume(std::nanf(""));
    EXPECT_EQ(mixer.volume(), 1.0f) << "a NaN volume keeps the last good one";
}

TEST_F(MixerTest, ResamplesByLinearInterpolationAndSpreadsMonoToBothSides) {
    // 24 kHz ramp 0, 0.1, 0.2 ...: at 48 kHz every other output frame falls half way.
    std::vector<float> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(0.1f * static_cast<float>(i % 10));
    mixer.Play(std::make_shared<const eng::AudioClip>(1, 24000, ramp), {});
    const std::vector<float> out = Pull(6);
    const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << i;
        EXPECT_EQ(out[2 * i + 1], out[2 * i]) << i;
    }
}

TEST_F(MixerTest, StereoKeepsItsSidesAndPitchChangesTheRate) {
    mixer.Play(std::make_shared<const eng::AudioClip>(
                   2, 48000, std::vector<float>{0.25f, -0.25f, 0.5f, -0.5f, 0.75f, -0.75f}),
               {1.0f, 2.0f, true});
    const std::vector<float> out = Pull(3);
    // At pitch 2 the read positions are 0, 2 and 4; the last wraps to 1 in a clip of three frames.
    EXPECT_EQ(out, (std::vector<float>{0.25f, -0.25f, 0.75f, -0.75f, 0.5f, -0.5f}))
        << "every other frame, looping";
}

TEST_F(MixerTest, ClipAtAnotherRateLastsItsOwnLength) {
    const eng::VoiceId voice = mixer.Play(Steady(0.5, 0.5f, 44100), {});
    // 22050 samples played unconverted at 48 kHz would end after 0.46 s, during step 28. Still
    // playing after 29 shows the conversion.
    test::StepFrames(world, 29);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    test::StepFrames(world, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

}  // namespace
