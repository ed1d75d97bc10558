#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"

namespace eng {

// Rendered recipes kept on disk, one file per recipe named by the hash of its text (and of the
// synthesiser's version), so a later start reads the samples instead of rendering them again.
// Any thread; two threads writing the same key write the same bytes.
class ClipCache {
  public:
    explicit ClipCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

    static std::uint64_t KeyOf(std::string_view recipe);
    std::filesystem::path PathOf(std::uint64_t key) const;

    // The clip stored under key; null when there is none, and null with one log line when the file
    // is damaged or holds another key (the caller renders the recipe and writes it again).
    std::shared_ptr<const AudioClip> Read(std::uint64_t key) const;
    // Written whole or not at all (a temporary file renamed into place); a failure is one log line.
    void Write(std::uint64_t key, const AudioClip& clip) const;

  private:
    std::filesystem::path folder_;
};

}  // namespace eng
