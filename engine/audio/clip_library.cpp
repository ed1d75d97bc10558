#include "engine/audio/clip_library.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/audio/wav.h"
#include "engine/core/log.h"

namespace eng {

namespace {
// Ten minutes of stereo 16-bit sound; anything larger is not a game sound effect.
constexpr std::uintmax_t kMaxFileBytes = 128u << 20;

std::optional<std::vector<unsigned char>> ReadFile(const std::filesystem::path& path, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        error = ec ? ec.message() : "larger than " + std::to_string(kMaxFileBytes >> 20) + " MB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in && !in.eof()) {
        error = "can't be read";
        return std::nullopt;
    }
    return bytes;
}
}  // namespace

ClipLibrary::ClipLibrary(std::filesystem::path contentRoot) : folder_(std::move(contentRoot) / "audio") {}

void ClipLibrary::Add(std::string name, std::shared_ptr<const AudioClip> clip) {
    clips_[std::move(name)] = clip ? std::move(clip) : AudioClip::Silent();
}

std::shared_ptr<const AudioClip> ClipLibrary::Get(std::string_view name) {
    auto it = clips_.find(std::string(name));
    if (it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip = Load(std::string(name));
    clips_.emplace(std::string(name), clip);
    return clip;
}

std::shared_ptr<const AudioClip> ClipLibrary::Load(const std::string& name) const {
    const std::filesystem::path recipe = folder_ / (name + ".json");
    const std::filesystem::path wav = folder_ / (name + ".wav");
    std::error_code ec;
    const bool isRecipe = std::filesystem::is_regular_file(recipe, ec);
    if (!isRecipe && !std::filesystem::is_regular_file(wav, ec)) {
        LogWarning("ClipLibrary: no clip '" + name + "' (looked for " + recipe.string() +
                   " and .wav); playing silence");
        return AudioClip::Silent();
    }
    const std::filesystem::path& path = isRecipe ? recipe : wav;
    std::string error;
    std::shared_ptr<const AudioClip> clip;
    if (std::optional<std::vector<unsigned char>> bytes = ReadFile(path, error)) {
        clip = isRecipe
                   ? SynthesizeRecipe(
                         std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error)
                   : DecodeWav(*bytes, error);
    }
    if (clip) return clip;
    LogWarning("ClipLibrary: " + path.string() + ": " + error + "; playing silence");
    return AudioClip::Silent();
}

}  // namespace eng
