/*
 * Renders JSON recipes into clips and measures the samples, since the exact waveform is not fixed
 * here. Peaks within a time window show envelopes, gaps and loudness, and counted sign changes
 * show pitch. A table of faulty recipes checks that each gives no clip and an error naming the
 * place of the fault. The last test runs the same synthesis over the recipes in the content
 * folder.
 */
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::shared_ptr<const eng::AudioClip> Make(const std::string& recipe) {
    std::string error;
    auto clip = eng::SynthesizeRecipe(recipe, error);
    // This does not stop the test, and a null clip is still returned, so callers assert on it
    // before using it.
    EXPECT_NE(clip, nullptr) << error;
    return clip;
}

// Largest absolute sample of channel 0 from one time up to, but not including, the other. 0.5 to
// 1.0 s at 48 kHz reads samples 24000 to 47999. The end is cut to the clip, and an empty window
// gives 0.
float PeakIn(const eng::AudioClip& clip, double from, double to) {
    float peak = 0.0f;
    const auto a = static_cast<std::int64_t>(from * clip.sampleRate());
    const auto b = std::min(clip.frames(), static_cast<std::int64_t>(to * clip.sampleRate()));
    for (std::int64_t i = a; i < b; ++i) peak = std::max(peak, std::abs(clip.Sample(i, 0)));
    return peak;
}

// Counts sign changes between neighbouring samples, with zero taken as positive. A sine changes
// sign twice a cycle, so the count is about 2 * frequency * seconds. The window must lie inside
// the clip, as its end is not cut here.
int ZeroCrossings(const eng::AudioClip& clip, double from, double to) {
    int n = 0;
    const auto a = static_cast<std::int64_t>(from * clip.sampleRate());
    const auto b = static_cast<std::int64_t>(to * clip.sampleRate());
    for (std::int64_t i = a + 1; i < b; ++i) n += (clip.Sample(i - 1, 0) < 0) != (clip.Sample(i, 0) < 0);
    return n;
}

TEST(Synth, RecipeHasItsStatedLengthAndItsEnvelopeShape) {
    const auto clip = Make(R"({"sampleRate": 44100, "duration": 1.0, "layers": [
        {"wave": "sine", "frequency": 220,
         "envelope": {"attack": 0.1, "decay": 0.2, "sustain": 0.3, "release": 0.2}}]})");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->sampleRate(), 44100);
    EXPECT_EQ(clip->frames(), 44100);
    EXPECT_NEAR(clip->length(), 1.0, 1e-9);

    // The attack takes 0.1 s, so a straight rise has reached 0.2 by 0.02 s. The later windows
    // follow from the same envelope: decay ends at 0.3 s, and the release fills the last 0.2 s.
    EXPECT_LT(PeakIn(*clip, 0.0, 0.02), 0.25f) << "attack starts from silence";
    EXPECT_NEAR(PeakIn(*clip, 0.09, 0.11), 1.0f, 0.02f) << "full at the end of the attack";
    EXPECT_NEAR(PeakIn(*clip, 0.4, 0.6), 0.3f, 0.02f) << "sustain after the decay";
    EXPECT_LT(PeakIn(*clip, 0.99, 1.0), 0.03f) << "released to silence at the end";
}

TEST(Synth, LayersStartAtTheirOffsetsAndTheClipEndsWithTheLastOne) {
    const auto clip = Make(R"({"layers": [
        {"wave": "noise", "duration": 0.1, "lowPass": {"from": 8000, "to": 400}},
        {"wave": "square", "start": 0.3, "duration": 0.2, "frequency": {"from": 880, "to": 220, "curve": "linear"}}]})");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 24000) << "0.3 + 0.2 s at the default 48 kHz";
    EXPECT_GT(PeakIn(*clip, 0.0, 0.1), 0.1f);
    // Exactly zero: between the end of the noise at 0.1 s and the start of the square at 0.3 s, no
    // layer may leak into the gap.
    EXPECT_EQ(PeakIn(*clip, 0.1, 0.3), 0.0f);
    EXPECT_GT(PeakIn(*clip, 0.3, 0.5), 0.5f);
}

TEST(Synth, MelodyNotesHaveTheirPitchAndBeats) {
    const auto clip = Make(R"({"layers": [
        {"wave": "sine", "tempo": 120, "notes": [["A4", 1], ["rest", 1], ["A5", 1], [110, 1]]}]})");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frames(), 96000) << "four beats at 120 bpm";
    // A beat lasts 0.5 s, and each window keeps 0.05 s away from the note's ends. That leaves 0.4
    // s, so 440 * 2 * 0.4 = 352 crossings, with 3 allowed for the window's edges.
    EXPECT_NEAR(ZeroCrossings(*clip, 0.05, 0.45), 352, 3) << "A4 is 440 Hz";
    EXPECT_EQ(PeakIn(*clip, 0.5, 1.0), 0.0f);
    EXPECT_NEAR(ZeroCrossings(*clip, 1.05, 1.45), 704, 3) << "A5 is 880 Hz";
    // A bare number in place of a note name is a frequency in Hz: 110 * 2 * 0.4 = 88.
    EXPECT_NEAR(ZeroCrossings(*clip, 1.55, 1.95), 88, 3);
}

struct BadRecipe {
    const char* name;
    const char* recipe;
    // A part of the message, not the whole of it, so the wording around it may change.
    const char* error;
};

class BadRecipes : public ::testing::TestWithParam<BadRecipe> {};

TEST_P(BadRecipes, AreRejectedNamingTheFault) {
    std::string error;
    EXPECT_EQ(eng::SynthesizeRecipe(GetParam().recipe, error), nullptr);
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// Most errors begin with the path of the offending value, such as layers[0].envelope.atack. In
// TooLong each layer of 200 s is allowed by itself, but the second one ends at 400 s.
// LayerWithoutDuration fails because the clip gives no duration either; with one, as in the
// envelope test, the layer may leave it out.
const BadRecipe kBadRecipes[] = {
    {"NotJson", R"({"layers": [)", "parse error"},
    {"NoLayers", R"({"duration": 1})", "layers: expected a list of at least one layer, found nothing"},
    {"UnknownWave", R"({"layers": [{"wave": "organ", "duration": 1}]})",
     "layers[0].wave: expected one of sine, square, saw, triangle, noise, found \"organ\""},
    {"NegativeDuration", R"({"layers": [{"duration": -1}]})",
     "layers[0].duration: expected a number in 0.001..300"},
    {"MisspeltKey", R"({"layers": [{"duration": 1, "envelope": {"atack": 0.1}}]})",
     "layers[0].envelope.atack: unknown key"},
    {"LayerWithoutDuration", R"({"layers": [{"wave": "sine"}]})", "layers[0].duration: expected a number"},
    {"StartAfterTheEnd", R"({"duration": 0.5, "layers": [{"start": 0.6}]})",
     "layers[0].start: expected a start before"},
    {"BadNote", R"({"layers": [{"notes": [["H4", 1]]}]})", "layers[0].notes[0]: expected [note, beats]"},
    {"SweepWithoutEnd", R"({"layers": [{"duration": 1, "frequency": {"from": 100}}]})",
     "layers[0].frequency.to: expected a number in 1..20000, found nothing"},
    {"InaudibleFrequency", R"({"layers": [{"duration": 1, "frequency": 0}]})",
     "layers[0].frequency: expected"},
    {"TooLong", R"({"layers": [{"duration": 200}, {"start": 200, "duration": 200}]})", "within 300 s"},
};

INSTANTIATE_TEST_SUITE_P(Table, BadRecipes, ::testing::ValuesIn(kBadRecipes),
                         [](const auto& info) { return std::string(info.param.name); });

// The recipes the game ships: each renders, is heard, and stays inside full scale.
TEST(Synth, ShippedRecipesRender) {
    // Counts the recipes found, because a folder without any would otherwise pass with nothing
    // checked.
    int seen = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(FPS_SOURCE_DIR) / "content/audio")) {
        if (entry.path().extension() != ".json") continue;
        ++seen;
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        std::string error;
        const auto clip = eng::SynthesizeRecipe(text.str(), error);
        // Stops at the first recipe that fails, since the peak below needs a clip.
        ASSERT_NE(clip, nullptr) << entry.path() << ": " << error;
        const float peak = PeakIn(*clip, 0.0, clip->length());
        EXPECT_GT(peak, 0.2f) << entry.path();
        EXPECT_LE(peak, 1.0f) << entry.path();
    }
    EXPECT_GT(seen, 0) << "content/audio holds the game's recipes";
}

}  // namespace
