/*
 * Stores a built mesh as one block of bytes and turns such a block back into a mesh. The writer
 * lays down a FileHeader and then, for each used tile, a 32-bit size and Detour's raw data; Parse
 * walks the same layout, so the two must change together. Reading goes from file to bytes to Parse
 * to NavMesh::FromTiles, and stops with a reason at the first thing that does not fit.
 */
#include "engine/navigation/nav_mesh_file.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "engine/navigation/nav_hash.h"
#include "engine/navigation/nav_tile_check.h"

namespace eng {

namespace {

constexpr std::uint32_t kMagic = 0x4E41564Du;  // "NAVM"
// Parse accepts this number alone, so raise it whenever the layout changes; older files are then
// refused.
constexpr std::uint32_t kVersion = 1;
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;  // far above any real map

// Copied to and from the file as raw memory, so field order, field sizes and the machine's byte
// order are all part of the format.
struct FileHeader {
    std::uint32_t magic;
    std::uint32_t version;
    std::uint64_t hash;
    std::uint64_t checksum;  // of every byte after the header
    float origin[3];
    float tileWidth;
    float tileHeight;
    std::int32_t maxTiles;
    std::int32_t maxPolys;
    std::int32_t tileCount;
};
// 4 + 4 + 8 + 8 + 12 + 5 * 4 = 56: the fields leave no padding, whose bytes would be undefined in
// the file.
static_assert(std::is_trivially_copyable_v<FileHeader> && sizeof(FileHeader) == 56);

std::uint64_t Checksum(const unsigned char* data, size_t size) {
    NavHasher h;
    h.Bytes(data, size);
    return h.value();
}

// v & (v - 1) clears the lowest set bit: 8 & 7 is 0, but 12 & 11 is 8. Testing v > 0 first rules
// out zero and negative values.
bool IsPowerOfTwo(std::int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// Returns an empty string on success, else the reason; params and tiles may then be half filled
// and must be dropped. The header's negated comparisons also turn away NaN tile sizes.
std::string Parse(std::span<const unsigned char> bytes, std::uint64_t hash, dtNavMeshParams& params,
                  std::vector<NavTileData>& tiles) {
    FileHeader h;
    if (bytes.size() < sizeof h) return "shorter than its header";
    // Copied rather than cast, since the bytes need not be aligned for a FileHeader.
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMagic) return "not a navigation cache file";
    if (h.version != kVersion) return "format version " + std::to_string(h.version);
    if (h.hash != hash) return "holds another mesh";
    if (h.checksum != Checksum(bytes.data() + sizeof h, bytes.size() - sizeof h)) return "damaged (checksum)";
    // Detour needs ten of a reference's 32 bits for its salt after the tile and polygon bits.
    if (!IsPowerOfTwo(h.maxTiles) || !IsPowerOfTwo(h.maxPolys) ||
        std::countr_zero(static_cast<std::uint32_t>(h.maxTiles)) +
                std::countr_zero(static_cast<std::uint32_t>(h.maxPolys)) >
            22 ||
        h.tileCount <= 0 || h.tileCount > h.maxTiles || !(h.tileWidth > 0.0f) || !(h.tileHeight > 0.0f) ||
        !std::isfinite(h.origin[0]) || !std::isfinite(h.origin[1]) || !std::isfinite(h.origin[2]))
        return "impossible mesh layout";
    std::memcpy(params.orig, h.origin, sizeof h.origin);
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = h.maxTiles;
    params.maxPolys = h.maxPolys;

    // at never passes the end, so bytes.size() - at cannot wrap around. One tile of 1000 bytes
    // moves it from 56 to 60 to 1060.
    size_t at = sizeof h;
    for (std::int32_t t = 0; t < h.tileCount; ++t) {
        std::int32_t size = 0;
        if (bytes.size() - at < sizeof size) return "truncated";
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (size <= 0 || static_cast<size_t>(size) > bytes.size() - at) return "truncated";
        // Needs params filled in, which is why they are copied before the loop.
        if (std::string why = CheckNavTile(bytes.data() + at, size, params); !why.empty()) return why;
        NavTileData tile;
        // The mesh releases tiles with dtFree, so the memory has to come from dtAlloc.
        tile.bytes.reset(static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(size), DT_ALLOC_PERM)));
        if (!tile.bytes) return "out of memory";
        std::memcpy(tile.bytes.get(), bytes.data() + at, static_cast<size_t>(size));
        tile.size = size;
        tiles.push_back(std::move(tile));
        at += static_cast<size_t>(size);
    }
    return at == bytes.size() ? std::string() : "longer than its tiles";
}

}  // namespace

// Zero-padded to 16 hex digits: hash 255 gives navmesh-00000000000000ff.bin.
std::filesystem::path NavMeshFilePath(const std::filesystem::path& cacheDir, std::uint64_t hash) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
    return cacheDir / name;
}

std::shared_ptr<NavMesh> ReadNavMeshFile(const std::filesystem::path& file, std::uint64_t hash,
                                         const NavSettings& settings, std::string& error) {
    std::error_code ec;
    // Leaves error untouched, so a caller that passes an empty string can tell a missing file from
    // a bad one.
    if (!std::filesystem::exists(file, ec)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is bounded before a buffer of that size is allocated.
    if (ec || size > kMaxFileSize) {
        error = ec ? "unreadable" : "implausibly large";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        error = "unreadable";
        return nullptr;
    }
    return NavMeshFromBytes(bytes, hash, settings, error);
}

std::shared_ptr<NavMesh> NavMeshFromBytes(std::span<const unsigned char> bytes, std::uint64_t hash,
                                          const NavSettings& settings, std::string& error) {
    dtNavMeshParams params{};
    std::vector<NavTileData> tiles;
    error = Parse(bytes, hash, params, tiles);
    if (!error.empty()) return nullptr;
    // Queries visit every grid cell their box touches: tiles far smaller than these settings ever
    // build (16 cells a side at least) would turn one nearest-point query into millions of steps.
    if (!(params.tileWidth >= 16.0f * settings.cellSize * 0.999f) || params.tileHeight != params.tileWidth) {
        // The 0.999 allows for float rounding in the tile size: at 0.25 m cells the limit is 3.996
        // m. Width and height must match exactly because BuildNavMesh sets both from one value.
        error = "tiles of an impossible size";
        return nullptr;
    }
    return NavMesh::FromTiles(settings, hash, params, std::move(tiles), true, error);
}

// Reads the field without checking magic or checksum.
std::uint64_t NavMeshBytesHash(std::span<const unsigned char> bytes) {
    FileHeader h{};
    if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
    return h.hash;
}

// Call it after the last edit; bytes too short for a header stay unchanged.
void SealNavMeshBytes(std::span<unsigned char> bytes) {
    FileHeader h;
    if (bytes.size() < sizeof h) return;
    std::memcpy(&h, bytes.data(), sizeof h);
    h.checksum = Checksum(bytes.data() + sizeof h, bytes.size() - sizeof h);
    std::memcpy(bytes.data(), &h, sizeof h);
}

bool WriteNavMeshFile(const NavMesh& mesh, const std::filesystem::path& file, std::string& error) {
    const dtNavMesh& detour = *mesh.detour();
    std::vector<unsigned char> body;
    FileHeader h{};
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
        // Slots without a tile are skipped, so tileCount can be lower than maxTiles.
        if (tile->header == nullptr || tile->dataSize <= 0) continue;
        const std::int32_t size = tile->dataSize;
        const auto* sizeBytes = reinterpret_cast<const unsigned char*>(&size);
        body.insert(body.end(), sizeBytes, sizeBytes + sizeof size);
        body.insert(body.end(), tile->data, tile->data + size);
        ++h.tileCount;
    }
    const dtNavMeshParams& params = *detour.getParams();
    h.magic = kMagic;
    h.version = kVersion;
    h.hash = mesh.hash();
    h.checksum = Checksum(body.data(), body.size());
    std::memcpy(h.origin, params.orig, sizeof h.origin);
    h.tileWidth = params.tileWidth;
    h.tileHeight = params.tileHeight;
    h.maxTiles = params.maxTiles;
    h.maxPolys = params.maxPolys;

    std::error_code ec;
    // A failure here is not reported on its own: opening the file below then fails too.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        // The inner block closes the stream before the rename, which Windows would refuse on an
        // open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        // A stream stays failed once a write has failed, so this one test covers opening, both
        // writes and the flush.
        if (!out.flush()) {
            error = "cannot write " + partial.string();
            out.close();
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        // The message is taken first because remove overwrites ec.
        error = ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace eng
