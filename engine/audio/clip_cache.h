#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace eng {

// Rendered recipes kept on disk, one file per recipe named by the hash of its text (and of the
// synthesiser's version), so a later start reads the samples instead of rendering them again.
// Any thread; two threads writing the same key write the same bytes.
//
// The cache gives way to the player's progress: it never grows past maxBytes, writes nothing when
// the disk has less than kReserveBytes free, and Drop empties it when the disk is full.
class ClipCache {
  public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 4u << 20;
    static constexpr std::uintmax_t kReserveBytes = 1u << 20;

    explicit ClipCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes)
        : folder_(std::move(folder)), maxBytes_(maxBytes) {}

    static std::uint64_t KeyOf(std::string_view recipe);
    std::filesystem::path PathOf(std::uint64_t key) const;

    // The clip stored under key; null when there is none, and null with one log line when the file
    // is damaged or holds another key (the caller renders the recipe and writes it again).
    std::shared_ptr<const AudioClip> Read(std::uint64_t key) const;
    // Written whole or not at all (a temporary file renamed into place); a failure is one log line.
    // Also nothing, with one line the first time, when the clip would not fit (see above).
    void Write(std::uint64_t key, const AudioClip& clip) const;
    // Removes every kept clip (they are rendered again when next needed); true if it freed any.
    bool Drop() const;
    std::uintmax_t SizeOnDisk() const;

  private:
    bool Fits(std::uintmax_t bytes) const;

    std::filesystem::path folder_;
    std::uintmax_t maxBytes_;
    mutable std::atomic<bool> toldFull_ = false;
};

}  // namespace eng
