#include "engine/audio/clip_cache.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/audio/synth.h"
#include "engine/core/cache_load_guard.h"
#include "engine/core/content_hash.h"
#include "engine/core/log.h"

namespace eng {

namespace {

constexpr char kMagic[8] = {'F', 'P', 'S', 'C', 'L', 'I', 'P', '1'};
constexpr std::uint64_t kMaxSamples = 32u << 20;  // 128 MB of floats: larger is no sound effect

// The field order leaves no padding: 8 + 8 + 4 + 4 + 8 + 8 = 40 bytes. A new layout needs a new
// kMagic, or old files would be read into the wrong fields.
struct Header {
    char magic[8];
    std::uint64_t key;
    std::int32_t channels;
    std::int32_t sampleRate;
    std::uint64_t samples;
    std::uint64_t checksum;  // of the sample bytes
};

std::uint64_t Checksum(const std::vector<float>& samples) {
    ContentHasher h;
    h.Bytes(samples.data(), samples.size() * sizeof(float));
    return h.value();
}

// Padded to 16 digits, so 255 ends in "ff" after 14 zeros; the 17th char is the terminator.
std::string Hex(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof(text), "%016llx", static_cast<unsigned long long>(value));
    return text;
}

}  // namespace

std::uint64_t ClipCache::KeyOf(std::string_view recipe) {
    ContentHasher h;
    // Hashing the version too means that a new one changes the keys, so files from the old
    // synthesiser are no longer looked up.
    h.Value(kSynthVersion);
    h.Text(recipe);
    return h.value();
}

std::filesystem::path ClipCache::PathOf(std::uint64_t key) const {
    return folder_ / ("clip-" + Hex(key) + ".bin");
}

std::shared_ptr<const AudioClip> ClipCache::Read(std::uint64_t key) const {
    const std::filesystem::path path = PathOf(key);
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;  // not cached yet
    const auto refuse = [&](const char* what) -> std::shared_ptr<const AudioClip> {
        LogWarning("ClipCache: " + path.string() + ": " + what + "; rendering the recipe again");
        return nullptr;
    };
    // A file that was being read when the game died is not trusted again: one bad file costs one
    // crash, not every start. Another thread reading the same key at once may make it look so,
    // which costs one render.
    if (CacheLoadGuard::WasInterrupted(path)) return refuse("the game stopped while loading it");
    // Lives until the function returns, so it spans all the reads and checks below.
    const CacheLoadGuard guard(path);
    Header header{};
    if (!in.read(reinterpret_cast<char*>(&header), sizeof(header))) return refuse("shorter than its header");
    if (std::memcmp(header.magic, kMagic, sizeof(kMagic)) != 0) return refuse("not a clip cache file");
    if (header.key != key) return refuse("holds another recipe");
    // Runs before the buffer is allocated, so a corrupt count can't ask for a huge block. Channels
    // are tested before the modulo divides by them. samples counts floats across both channels: 7
    // with 2 channels is refused.
    if (header.channels < 1 || header.channels > 2 || header.sampleRate < 1 || header.sampleRate > 384000 ||
        header.samples == 0 || header.samples > kMaxSamples || header.samples % header.channels != 0)
        return refuse("its header is damaged");
    std::vector<float> samples(header.samples);
    // The peek after a full read must meet the end of the file, so extra bytes are refused as well
    // as missing ones.
    if (!in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * 4)) ||
        in.peek() != std::char_traits<char>::eof())
        return refuse("its length does not match its header");
    if (Checksum(samples) != header.checksum) return refuse("its samples are damaged");
    return std::make_shared<AudioClip>(header.channels, header.sampleRate, std::move(samples));
}

void ClipCache::Write(std::uint64_t key, const AudioClip& clip) const {
    const std::filesystem::path path = PathOf(key);
    std::filesystem::path temporary = path;
    temporary += ".tmp" + Hex(reinterpret_cast<std::uintptr_t>(&clip));  // one per writer
    if (!Fits(sizeof(Header) + clip.samples().size() * sizeof(float))) return;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof(kMagic));
    header.key = key;
    header.channels = clip.channels();
    header.sampleRate = clip.sampleRate();
    header.samples = clip.samples().size();
    header.checksum = Checksum(clip.samples());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof(header));
        out.write(reinterpret_cast<const char*>(clip.samples().data()),
                  static_cast<std::streamsize>(clip.samples().size() * sizeof(float)));
        if (!out.flush()) {
            LogWarning("ClipCache: can't write " + temporary.string() +
                       "; the clip is rendered again next start");
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        LogWarning("ClipCache: can't write " + path.string() + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
    }
}

bool ClipCache::Fits(std::uintmax_t bytes) const {
    std::error_code ec;
    const std::filesystem::space_info space = std::filesystem::space(folder_.parent_path(), ec);
    const bool roomOnDisk = ec || space.available >= bytes + kReserveBytes;
    if (roomOnDisk && SizeOnDisk() + bytes <= maxBytes_) return true;
    if (!toldFull_.exchange(true))
        LogInfo("ClipCache: " + folder_.string() +
                (roomOnDisk ? " is at its size limit" : ": the disk is nearly full") +
                "; clips that don't fit are rendered at each start");
    return false;
}

std::uintmax_t ClipCache::SizeOnDisk() const {
    std::uintmax_t total = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
        if (const std::uintmax_t size = entry.file_size(ec); !ec && entry.path().extension() == ".bin")
            total += size;
    return total;
}

bool ClipCache::Drop() const {
    std::error_code ec;
    const std::uintmax_t removed = std::filesystem::remove_all(folder_, ec);
    if (removed == 0) return false;
    LogWarning("ClipCache: the disk is full; the kept clips were dropped to make room for progress");
    return true;
}

}  // namespace eng
