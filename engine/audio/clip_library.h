#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace eng {

// Clips by content name: <content root>/audio/<name>.json (a synth recipe) or <name>.wav, loaded
// on first use and kept. A clip that is missing or broken is the silent clip, with one log line
// the first time its name is asked for. Register it with world.SetService; main thread only.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path contentRoot);
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    std::shared_ptr<const AudioClip> Get(std::string_view name);
    // A clip made in code under a name of its own; it wins over files of that name.
    void Add(std::string name, std::shared_ptr<const AudioClip> clip);

  private:
    std::shared_ptr<const AudioClip> Load(const std::string& name) const;

    std::filesystem::path folder_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace eng
