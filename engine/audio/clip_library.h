#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/clip_cache.h"

namespace eng {

// Clips by content name: <content root>/audio/<name>.json (a synth recipe) or <name>.wav. Scene
// loads prepare the clips their content names (Prepare, on worker threads); a clip asked for
// that was not prepared is loaded then. A clip that is missing or broken is the silent clip, with
// one log line the first time its name is asked for. Given a cache folder, rendered recipes are
// kept there across runs. Register it with world.SetService; any thread.
class ClipLibrary {
  public:
    explicit ClipLibrary(std::filesystem::path contentRoot,
                         std::optional<std::filesystem::path> cacheDir = std::nullopt);
    ClipLibrary(const ClipLibrary&) = delete;
    ClipLibrary& operator=(const ClipLibrary&) = delete;

    std::shared_ptr<const AudioClip> Get(std::string_view name);
    // A clip made in code under a name of its own; it wins over files of that name.
    void Add(std::string name, std::shared_ptr<const AudioClip> clip);

    // Whether the audio folder has a clip of this name (as it was when the library was made).
    bool Has(std::string_view name) const { return available_.contains(name); }
    // Makes every named clip that is not ready yet, spread over worker threads; returns when all
    // are ready. progress(done, total) is called after each one, from any of those threads.
    void Prepare(const std::vector<std::string>& names, const std::function<void(int, int)>& progress);
    // Empties the disk cache to make room for progress; true if it freed anything.
    bool DropDiskCache() const { return cache_ && cache_->Drop(); }

  private:
    std::shared_ptr<const AudioClip> Load(const std::string& name) const;
    std::shared_ptr<const AudioClip> Render(std::string_view recipe, std::string& error) const;
    void Keep(const std::string& name, std::shared_ptr<const AudioClip> clip);

    std::filesystem::path folder_;
    std::optional<ClipCache> cache_;
    std::set<std::string, std::less<>> available_;
    mutable std::mutex mutex_;  // guards clips_
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

}  // namespace eng
