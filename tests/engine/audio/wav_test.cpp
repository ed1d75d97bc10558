/*
 * Feeds WAV bytes built in memory to the decoder, and faulty ones through ClipLibrary from disk.
 * The round trips compare decoded samples with the source values in several sample formats. The
 * broken cases start from one good file, spoil a few bytes and expect the silent clip with a
 * single log line. The last test shows that both a failed and a successful lookup are remembered.
 */
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/clip_library.h"
#include "engine/core/log.h"
#include "tests/engine/audio/wav_writer.h"

namespace {

using test::WavBytes;
using test::WavLayout;

// Eight values, so they divide evenly into eight mono or four stereo frames. They include 0 and
// the negative extreme.
const std::vector<float> kStereoRamp = {0.0f, -0.5f, 0.25f, 0.75f, -1.0f, 0.5f, 0.9f, -0.9f};

struct RoundTripCase {
    const char* name;
    WavLayout layout;
    float tolerance;  // one step of the sample format
};

class WavRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(WavRoundTrip, SamplesComeBackAsWritten) {
    const RoundTripCase& c = GetParam();
    std::string error;
    const auto clip = eng::DecodeWav(WavBytes(c.layout, kStereoRamp), error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->channels(), c.layout.channels);
    EXPECT_EQ(clip->sampleRate(), static_cast<int>(c.layout.sampleRate));
    EXPECT_EQ(clip->frames(), static_cast<std::int64_t>(kStereoRamp.size() / c.layout.channels));
    // Must hold before the loop, which indexes the decoded samples by the length of the source.
    ASSERT_EQ(clip->samples().size(), kStereoRamp.size());
    for (size_t i = 0; i < kStereoRamp.size(); ++i)
        EXPECT_NEAR(clip->samples()[i], kStereoRamp[i], c.tolerance) << i;
}

// The writer scales by 127, 32767 or 8388607 and rounds, so integer samples come back slightly
// off; 1/64, 1/16384 and 1/4194304 leave room for that. 32-bit float keeps its bits and has to
// match exactly.
const RoundTripCase kRoundTrips[] = {
    {"Pcm8Mono", {1, 1, 22050, 8}, 1.0f / 64},
    {"Pcm16Stereo", {1, 2, 44100, 16}, 1.0f / 16384},
    {"Pcm24Mono", {1, 1, 48000, 24}, 1.0f / 4194304},
    {"Float32Stereo", {3, 2, 48000, 32}, 0.0f},
};

INSTANTIATE_TEST_SUITE_P(Table, WavRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Wav, OddSizedChunksBeforeTheDataArePaddedAndSkipped) {
    std::vector<unsigned char> bytes = WavBytes({}, {0.5f, -0.5f});
    std::vector<unsigned char> extra;
    test::PutTag(extra, "LIST");
    // The stated size is 3, without the padding byte that follows "abc". A reader that skipped
    // just 3 bytes would start the next tag one byte early.
    test::Put(extra, 3, 4);
    extra.insert(extra.end(), {'a', 'b', 'c', 0});
    // Offset 36 is where the data chunk begins: 12 bytes of RIFF header, then 8 + 16 of format
    // chunk. The RIFF size is left at its old value, so the reader cannot use it to find the end.
    bytes.insert(bytes.begin() + 36, extra.begin(), extra.end());
    std::string error;
    const auto clip = eng::DecodeWav(bytes, error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_EQ(clip->frames(), 2);
}

struct BrokenCase {
    const char* name;
    std::function<void(std::vector<unsigned char>&)> spoil;
    const char* reason;
};

class BrokenWav : public ::testing::TestWithParam<BrokenCase> {};

// Through the library, as the game meets them: silence and one line naming the file and the fault.
TEST_P(BrokenWav, IsRejectedWithOneLogLineAndPlaysSilence) {
    const BrokenCase& c = GetParam();
    // Four stereo frames of 16 bits: 44 header bytes and 16 of data. The expected messages follow
    // from this. Cut to 30 bytes, the format chunk, whose body starts at 20, has 10 of its 16
    // left; cut by 5, the data has 11 of 16. The true block align is 2 channels * 2 bytes = 4.
    std::vector<unsigned char> bytes = WavBytes({1, 2, 48000, 16}, kStereoRamp);
    c.spoil(bytes);
    // The case name goes into the folder name, so no two cases share files.
    const auto root = test::ContentRoot(c.name);
    test::WriteFile(root / "audio" / "broken.wav", bytes);
    eng::ClipLibrary library(root);

    eng::LogCapture log;
    EXPECT_EQ(library.Get("broken"), eng::AudioClip::Silent());
    // The second request must return the same silence without adding a line.
    EXPECT_EQ(library.Get("broken"), eng::AudioClip::Silent());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("broken.wav"), std::string::npos);
    EXPECT_NE(log.Lines()[0].find(c.reason), std::string::npos) << log.Lines()[0];
}

// Overwrites two bytes in place, low byte first as WAV stores them; both must already exist.
void SetU16(std::vector<unsigned char>& b, size_t at, std::uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void SetU32(std::vector<unsigned char>& b, size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// Offsets in a canonical 44-byte header: 20 format tag, 22 channels, 32 block align, 34 bits,
// 40 data size.
const BrokenCase kBroken[] = {
    {"Empty", [](auto& b) { b.clear(); }, "not a RIFF WAVE file"},
    {"NotRiff", [](auto& b) { b[0] = 'X'; }, "not a RIFF WAVE file"},
    {"TruncatedInTheHeader", [](auto& b) { b.resize(30); }, "chunk of 16 bytes with only 10 left"},
    {"TruncatedInTheData", [](auto& b) { b.resize(b.size() - 5); },
     "data chunk of 16 bytes with only 11 left"},
    {"DataChunkLargerThanTheFile", [](auto& b) { SetU32(b, 40, 0xFFFFFFF0u); },
     "data chunk of 4294967280 bytes"},
    {"AdpcmFormatTag", [](auto& b) { SetU16(b, 20, 2); }, "format 2 with 16 bits"},
    {"TwelveBitPcm", [](auto& b) { SetU16(b, 34, 12); }, "format 1 with 12 bits"},
    {"SixChannels", [](auto& b) { SetU16(b, 22, 6); }, "6 channels"},
    {"LyingBlockAlign", [](auto& b) { SetU16(b, 32, 1); }, "block align 1, expected 4"},
    {"NoDataChunk", [](auto& b) { b.resize(36); }, "no data chunk"},
    {"NoSamples",
     [](auto& b) {
         // The size is set to 0 to agree with the removed data. Otherwise the file would be
         // refused for a truncated chunk, not for having no samples.
         SetU32(b, 40, 0);
         b.resize(44);
     },
     "no samples"},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenWav, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClipLibrary, MissingClipIsSilenceWithOneLineAndALoadedClipIsKept) {
    const auto root = test::ContentRoot("library");
    test::WriteFile(root / "audio" / "beep.wav", WavBytes({}, {0.5f}));
    eng::ClipLibrary library(root);
    eng::LogCapture log;
    EXPECT_EQ(library.Get("nope"), eng::AudioClip::Silent());
    EXPECT_EQ(library.Get("nope"), eng::AudioClip::Silent());
    EXPECT_EQ(log.Count("no clip 'nope'"), 1);
    const auto beep = library.Get("beep");
    EXPECT_NE(beep, eng::AudioClip::Silent());
    // With the file gone, the same pointer can come back only from the library's memory.
    std::filesystem::remove(root / "audio" / "beep.wav");
    EXPECT_EQ(library.Get("beep"), beep) << "cached after the first load";
    // Still the one line about "nope": loading and reusing the beep logs nothing.
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
