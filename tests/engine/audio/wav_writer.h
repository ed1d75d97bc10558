/*
 * Builds complete WAV files in memory from float samples and puts them in temporary content
 * folders. Samples are encoded first, because the header written before them must state their
 * size.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test {

// Writes WAV bytes the long way, independent of the engine's reader, so a round trip checks the
// reader against the file format rather than against itself.
struct WavLayout {
    std::uint16_t formatTag = 1;  // 1 PCM, 3 float
    std::uint16_t channels = 1;
    std::uint32_t sampleRate = 48000;
    std::uint16_t bits = 16;
};

// Appends the lowest bytes of v, low byte first, and drops the rest: Put(b, 3, 4) gives 3, 0, 0,
// 0.
inline void Put(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
inline void PutTag(std::vector<unsigned char>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

inline std::vector<unsigned char> WavBytes(const WavLayout& s, const std::vector<float>& samples) {
    std::vector<unsigned char> data;
    for (float x : samples) {
        // Float samples take 4 bytes whatever bits says, so such a layout must set bits to 32.
        if (s.formatTag == 3) {
            std::uint32_t bits;
            std::memcpy(&bits, &x, 4);
            Put(data, bits, 4);
        } else if (s.bits == 8) {
            // 8-bit samples are unsigned around 128: 1.0 becomes 255 and -1.0 becomes 1.
            Put(data, static_cast<std::uint32_t>(std::lround(x * 127.0f) + 128), 1);
        } else {
            const double scale = s.bits == 16 ? 32767.0 : 8388607.0;
            // Going through a signed integer keeps negative values in two's complement: -0.5 at 16
            // bits is -16384, stored as 00 C0.
            Put(data, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(x * scale))),
                s.bits / 8);
        }
    }
    std::vector<unsigned char> b;
    PutTag(b, "RIFF");
    // Counts what follows this field: 4 for the WAVE tag, 24 for the format chunk and 8 for the
    // data header, plus the data.
    Put(b, static_cast<std::uint32_t>(36 + data.size()), 4);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put(b, 16, 4);
    Put(b, s.formatTag, 2);
    Put(b, s.channels, 2);
    Put(b, s.sampleRate, 4);
    Put(b, s.sampleRate * s.channels * s.bits / 8, 4);
    Put(b, static_cast<std::uint32_t>(s.channels * s.bits / 8), 2);
    Put(b, s.bits, 2);
    PutTag(b, "data");
    Put(b, static_cast<std::uint32_t>(data.size()), 4);
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A fresh content root for one test.
inline std::filesystem::path ContentRoot(const std::string& name) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("fps-audio-" + name);
    // Clears what an earlier run left, so tests must not share a name.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "audio");
    return root;
}

}  // namespace test
