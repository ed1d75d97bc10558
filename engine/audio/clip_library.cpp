#include "engine/audio/clip_library.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/core/file_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Ten minutes of stereo 16-bit sound; anything larger is not a game sound effect.
constexpr std::uintmax_t kMaxFileBytes = 128u << 20;
// Rendering is pure arithmetic: a few workers are plenty for a scene's clips, and leave the
// phone's other cores to the loading bar.
constexpr unsigned kMaxWorkers = 4;

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path, std::string& error) {
    std::optional<std::string> text = ReadWholeFile(path, error);
    if (!text) return std::nullopt;
    if (text->size() > kMaxFileBytes) {
        error = "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    return std::vector<unsigned char>(text->begin(), text->end());
}

std::set<std::string, std::less<>> ClipNamesIn(const std::filesystem::path& folder) {
    std::set<std::string, std::less<>> names;
    for (const FolderEntry& entry : ListFolder(folder)) {
        const std::filesystem::path p(entry.name);
        if (p.extension() == ".json" || p.extension() == ".wav") names.insert(p.stem().string());
    }
    return names;
}
}  // namespace

// available_ is filled from folder_, so folder_ must stay declared before it in the class.
ClipLibrary::ClipLibrary(std::filesystem::path contentRoot, std::optional<std::filesystem::path> cacheDir)
    : folder_(std::move(contentRoot) / "audio"), available_(ClipNamesIn(folder_)) {
    if (cacheDir) cache_.emplace(std::move(*cacheDir));
}

void ClipLibrary::Add(std::string name, std::shared_ptr<const AudioClip> clip) {
    const std::lock_guard lock(mutex_);
    // Replaces an earlier clip of that name, unlike Keep. Null becomes the silent clip, so callers
    // of Get needn't test for it.
    clips_[std::move(name)] = clip ? std::move(clip) : AudioClip::Silent();
}

void ClipLibrary::Keep(const std::string& name, std::shared_ptr<const AudioClip> clip) {
    const std::lock_guard lock(mutex_);
    clips_.emplace(name, std::move(clip));  // a clip added meanwhile stays
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    {
        const std::lock_guard lock(mutex_);
        auto it = clips_.find(std::string(name));
        if (it != clips_.end()) return it->second;
    }
    const std::string key(name);
    Keep(key, Load(key));
    const std::lock_guard lock(mutex_);
    // Reads the map again because Keep may have left another thread's clip in place; this way
    // callers share one object. Nothing erases from clips_, so the name is there.
    return clips_.at(key);
}

void ClipLibrary::Prepare(const std::vector<std::string>& names,
                          const std::function<void(int, int)>& progress) {
    std::vector<std::string> todo;
    {
        const std::lock_guard lock(mutex_);
        // Collects each unready name once: "a", "b", "a" with "b" already loaded leaves just "a".
        for (const std::string& name : names)
            if (!clips_.contains(name) && std::find(todo.begin(), todo.end(), name) == todo.end())
                todo.push_back(name);
    }
    const int total = static_cast<int>(todo.size());
    std::atomic<int> next{0}, done{0};
    // Threads draw the next index from a shared counter, so one slow clip doesn't hold up the
    // rest. Each count from 1 to total is reported once, but calls from different threads may
    // overlap or come out of order.
    const auto work = [&] {
        for (int i = next++; i < total; i = next++) {
            Keep(todo[static_cast<size_t>(i)], Load(todo[static_cast<size_t>(i)]));
            progress(++done, total);
        }
    };
    // The calling thread works too, hence the two subtractions of 1: 8 cores and 3 clips give
    // min(4, 7, 2) = 2 helpers. An unknown core count is reported as 0 and gives no helpers, as
    // does an empty list.
    const unsigned helpers = std::min({kMaxWorkers, std::max(1u, std::thread::hardware_concurrency()) - 1,
                                       static_cast<unsigned>(std::max(total - 1, 0))});
    std::vector<std::future<void>> workers;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            workers.push_back(std::async(std::launch::async, work));
        } catch (const std::system_error&) {
            break;  // no more threads: this one does the rest
        }
    }
    work();
    // Waits for clips still being made by helpers, and passes on an exception thrown in one. The
    // helpers use this function's locals by reference, so they must end before it returns.
    for (auto& w : workers) w.get();
}

// A recipe comes from the cache when it holds this very text, else it is rendered and kept there.
std::shared_ptr<const AudioClip> ClipLibrary::Render(std::string_view recipe, std::string& error) const {
    const std::uint64_t key = ClipCache::KeyOf(recipe);
    if (cache_)
        if (std::shared_ptr<const AudioClip> cached = cache_->Read(key)) return cached;
    std::shared_ptr<const AudioClip> clip = SynthesizeRecipe(recipe, error);
    // A failed render isn't written, so a broken recipe is tried again on the next run.
    if (clip && cache_) cache_->Write(key, *clip);
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::Load(const std::string& name) const {
    const std::filesystem::path recipe = folder_ / (name + ".json");
    const std::filesystem::path wav = folder_ / (name + ".wav");
    const bool isRecipe = KindOfFile(recipe) == FileKind::File;
    if (!isRecipe && KindOfFile(wav) != FileKind::File) {
        LogWarning("ClipLibrary: no clip '" + name + "' (looked for " + recipe.string() +
                   " and .wav); playing silence");
        return AudioClip::Silent();
    }
    const std::filesystem::path& path = isRecipe ? recipe : wav;
    std::string error;
    std::shared_ptr<const AudioClip> clip;
    if (std::optional<std::vector<unsigned char>> bytes = ReadFile(path, error)) {
        clip =
            isRecipe
                ? Render(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error)
                : DecodeWav(*bytes, error);
    }
    if (clip) return clip;
    LogWarning("ClipLibrary: " + path.string() + ": " + error + "; playing silence");
    return AudioClip::Silent();
}

}  // namespace eng
