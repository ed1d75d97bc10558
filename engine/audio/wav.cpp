/*
 * Decodes the bytes of a RIFF WAVE file into a clip of floats within [-1, 1]. DecodeWav walks the
 * chunks in file order: a fmt chunk goes through ReadFormat, which admits only layouts that Decode
 * handles, and the first data chunk after it is converted and ends the walk. Other chunks are
 * skipped. Decode checks nothing itself, so a new format needs changes in both functions.
 */
#include "engine/audio/wav.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace eng {

namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// Built from little-endian bytes, so the pointer needs no alignment. The top byte is widened to
// unsigned first, because 128 or more shifted by 24 doesn't fit an int.
std::uint32_t U32(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// The fmt chunk, or the reason it can't be played.
std::optional<Format> ReadFormat(std::span<const unsigned char> chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "fmt chunk is " + std::to_string(chunk.size()) + " bytes, expected at least 16";
        return std::nullopt;
    }
    Format f;
    f.tag = U16(&chunk[0]);
    f.channels = U16(&chunk[2]);
    // Capped so the conversion to int can't come out negative; a value that large fails the range
    // check below anyway.
    f.sampleRate = static_cast<int>(std::min<std::uint32_t>(U32(&chunk[4]), 1u << 30));
    f.blockAlign = U16(&chunk[12]);
    f.bits = U16(&chunk[14]);
    // The extensible form carries the real tag in the first two bytes of its sub-format GUID.
    if (f.tag == kExtensible && chunk.size() >= 26) f.tag = U16(&chunk[24]);
    const bool pcm = f.tag == kPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24);
    const bool flt = f.tag == kFloat && f.bits == 32;
    if (!pcm && !flt) {
        error = "format " + std::to_string(f.tag) + " with " + std::to_string(f.bits) +
                " bits, expected PCM of 8, 16 or 24 bits or 32-bit float";
    } else if (f.channels != 1 && f.channels != 2) {
        error = std::to_string(f.channels) + " channels, expected 1 or 2";
    } else if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        error = "sample rate " + std::to_string(f.sampleRate) + ", expected 1000..384000 Hz";
    } else if (f.blockAlign != f.channels * f.bits / 8) {
        // The check above also rules out zero, by which DecodeWav would divide, and padded
        // samples, which its fixed stride would misread. For example, 24-bit stereo must have 6.
        error = "block align " + std::to_string(f.blockAlign) + ", expected " +
                std::to_string(f.channels * f.bits / 8);
    } else {
        return f;
    }
    return std::nullopt;
}

// Expects a format that passed ReadFormat: bits alone then picks the encoding, and 32 can only
// mean float.
float Decode(const unsigned char* p, const Format& f) {
    switch (f.bits) {
        case 8:
            // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 255 about 0.99.
            return (static_cast<int>(p[0]) - 128) / 128.0f;
        case 16:
            return static_cast<std::int16_t>(U16(p)) / 32768.0f;
        case 24: {
            std::int32_t v = p[0] | p[1] << 8 | p[2] << 16;
            // Extends the sign from bit 23: FF FF FF reads as 16777215 and becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            float v;
            std::memcpy(&v, p, sizeof v);
            return std::isfinite(v) ? std::fmax(-1.0f, std::fmin(1.0f, v))
                                    : 0.0f;  // a NaN would poison the mix
        }
    }
}

}  // namespace

std::shared_ptr<const AudioClip> DecodeWav(std::span<const unsigned char> bytes, std::string& error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return nullptr;
    }
    // The RIFF size is not trusted (streamed files leave it wrong); the chunks are walked within
    // the bytes there really are.
    std::optional<Format> format;
    size_t at = 12;
    // Fewer than 8 bytes at the end can't hold a chunk header and are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(&bytes[at + 4]);
        const size_t body = at + 8;
        const size_t left = bytes.size() - body;
        const bool isData = std::memcmp(&bytes[at], "data", 4) == 0;
        // Must come before subspan, which requires the range to lie inside the bytes. Comparing
        // with what is left avoids a sum that could overflow.
        if (size > left) {
            error = std::string(isData ? "data" : "a") + " chunk of " + std::to_string(size) +
                    " bytes with only " + std::to_string(left) + " left in the file";
            return nullptr;
        }
        const std::span<const unsigned char> chunk = bytes.subspan(body, size);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0) {
            format = ReadFormat(chunk, error);
            if (!format) return nullptr;
        } else if (isData) {
            if (!format) {
                error = "data chunk before any fmt chunk";
                return nullptr;
            }
            // Whole frames only: 10 bytes of 16-bit stereo give 2 frames, and the last 2 bytes are
            // dropped.
            const size_t frames = chunk.size() / static_cast<size_t>(format->blockAlign);
            if (frames == 0) {
                error = "no samples in the data chunk";
                return nullptr;
            }
            const size_t bytesPerSample = static_cast<size_t>(format->bits / 8);
            std::vector<float> samples(frames * static_cast<size_t>(format->channels));
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = Decode(&chunk[i * bytesPerSample], *format);
            return std::make_shared<const AudioClip>(format->channels, format->sampleRate,
                                                     std::move(samples));
        }
        // A chunk of 5 bytes advances by 6. This may step one past the end, which the loop
        // condition handles.
        at = body + size + (size & 1u);  // chunks are padded to an even size
    }
    error = format ? "no data chunk" : "no fmt chunk";
    return nullptr;
}

}  // namespace eng
