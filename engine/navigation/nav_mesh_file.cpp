#include "engine/navigation/nav_mesh_file.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <type_traits>

#include "engine/navigation/nav_hash.h"

namespace eng {

namespace {

constexpr std::uint32_t kMagic = 0x4E41564Du;  // "NAVM"
constexpr std::uint32_t kVersion = 1;
constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{1} << 30;  // far above any real map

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
static_assert(std::is_trivially_copyable_v<FileHeader> && sizeof(FileHeader) == 56);

std::uint64_t Checksum(const unsigned char* data, size_t size) {
    NavHasher h;
    h.Bytes(data, size);
    return h.value();
}

bool IsPowerOfTwo(std::int32_t v) {
    return v > 0 && (v & (v - 1)) == 0;
}

// The size Detour will assume from the header's counts when it lays the tile out; anything else
// means Detour would read past the buffer.
std::uint64_t TileLayoutSize(const dtMeshHeader& h) {
    auto a4 = [](std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; };
    auto n = [](int count) { return static_cast<std::uint64_t>(count); };
    return a4(sizeof(dtMeshHeader)) + a4(sizeof(float) * 3 * n(h.vertCount)) +
           a4(sizeof(dtPoly) * n(h.polyCount)) + a4(sizeof(dtLink) * n(h.maxLinkCount)) +
           a4(sizeof(dtPolyDetail) * n(h.detailMeshCount)) + a4(sizeof(float) * 3 * n(h.detailVertCount)) +
           a4(4 * n(h.detailTriCount)) + a4(sizeof(dtBVNode) * n(h.bvNodeCount)) +
           a4(sizeof(dtOffMeshConnection) * n(h.offMeshConCount));
}

std::string CheckTile(const unsigned char* data, std::int32_t size) {
    if (size < static_cast<std::int32_t>(sizeof(dtMeshHeader))) return "a tile is shorter than its header";
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "a tile is not Detour data";
    for (int count : {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                      h.detailTriCount, h.bvNodeCount, h.offMeshConCount})
        if (count < 0) return "a tile has a negative count";
    if (TileLayoutSize(h) != static_cast<std::uint64_t>(size)) return "a tile's counts do not match its size";
    return {};
}

std::string Parse(const std::vector<unsigned char>& bytes, std::uint64_t hash, dtNavMeshParams& params,
                  std::vector<NavTileData>& tiles) {
    FileHeader h;
    if (bytes.size() < sizeof h) return "shorter than its header";
    std::memcpy(&h, bytes.data(), sizeof h);
    if (h.magic != kMagic) return "not a navigation cache file";
    if (h.version != kVersion) return "format version " + std::to_string(h.version);
    if (h.hash != hash) return "holds another mesh";
    if (h.checksum != Checksum(bytes.data() + sizeof h, bytes.size() - sizeof h)) return "damaged (checksum)";
    if (!IsPowerOfTwo(h.maxTiles) || !IsPowerOfTwo(h.maxPolys) || h.tileCount <= 0 ||
        h.tileCount > h.maxTiles || !(h.tileWidth > 0.0f) || !(h.tileHeight > 0.0f) ||
        !std::isfinite(h.origin[0]) || !std::isfinite(h.origin[1]) || !std::isfinite(h.origin[2]))
        return "impossible mesh layout";
    std::memcpy(params.orig, h.origin, sizeof h.origin);
    params.tileWidth = h.tileWidth;
    params.tileHeight = h.tileHeight;
    params.maxTiles = h.maxTiles;
    params.maxPolys = h.maxPolys;

    size_t at = sizeof h;
    for (std::int32_t t = 0; t < h.tileCount; ++t) {
        std::int32_t size = 0;
        if (bytes.size() - at < sizeof size) return "truncated";
        std::memcpy(&size, bytes.data() + at, sizeof size);
        at += sizeof size;
        if (size <= 0 || static_cast<size_t>(size) > bytes.size() - at) return "truncated";
        if (std::string why = CheckTile(bytes.data() + at, size); !why.empty()) return why;
        NavTileData tile;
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

std::filesystem::path NavMeshFilePath(const std::filesystem::path& cacheDir, std::uint64_t hash) {
    char name[40];
    std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(hash));
    return cacheDir / name;
}

std::shared_ptr<NavMesh> ReadNavMeshFile(const std::filesystem::path& file, std::uint64_t hash,
                                         const NavSettings& settings, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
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
    dtNavMeshParams params{};
    std::vector<NavTileData> tiles;
    error = Parse(bytes, hash, params, tiles);
    if (!error.empty()) return nullptr;
    return NavMesh::FromTiles(settings, hash, params, std::move(tiles), true, error);
}

bool WriteNavMeshFile(const NavMesh& mesh, const std::filesystem::path& file, std::string& error) {
    const dtNavMesh& detour = *mesh.detour();
    std::vector<unsigned char> body;
    FileHeader h{};
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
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
    std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path partial = file;
    partial += ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
        if (!out.flush()) {
            error = "cannot write " + partial.string();
            out.close();
            std::filesystem::remove(partial, ec);
            return false;
        }
    }
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        error = ec.message();
        std::filesystem::remove(partial, ec);
        return false;
    }
    return true;
}

}  // namespace eng
