#include "engine/navigation/baked_nav_mesh.h"

#include <vector>

#include "engine/core/file_source.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_mesh_file.h"

namespace eng {

namespace {
constexpr std::uintmax_t kMaxFileBytes = 256u << 20;  // far above any level's mesh

// The file's bytes; false (error empty) when there is no file, false with the reason when it
// can't be read.
bool ReadBytes(const std::filesystem::path& file, std::vector<unsigned char>& bytes, std::string& error) {
    if (KindOfFile(file) != FileKind::File) return false;
    const std::optional<std::string> text = ReadWholeFile(file, error);
    if (!text) return false;
    if (text->size() > kMaxFileBytes) {
        error = "larger than any mesh";
        return false;
    }
    bytes.assign(text->begin(), text->end());
    return true;
}

BakedNavMeshState Open(const std::filesystem::path& file, std::uint64_t hash, const NavSettings& settings,
                       std::shared_ptr<NavMesh>& mesh, std::string& error) {
    std::vector<unsigned char> bytes;
    // Only an empty error separates Missing from Damaged and nothing here clears it, so callers
    // must pass error in empty.
    if (!ReadBytes(file, bytes, error))
        return error.empty() ? BakedNavMeshState::Missing : BakedNavMeshState::Damaged;
    // Staleness is settled before parsing, so an outdated file isn't reported as damaged. A
    // claimed hash of 0 is not compared; NavMeshFromBytes decides about those bytes.
    const std::uint64_t claimed = NavMeshBytesHash(bytes);
    if (claimed != 0 && claimed != hash) return BakedNavMeshState::Stale;
    mesh = NavMeshFromBytes(bytes, hash, settings, error);
    return mesh ? BakedNavMeshState::Current : BakedNavMeshState::Damaged;
}
}  // namespace

std::filesystem::path BakedNavMeshPath(const std::filesystem::path& contentRoot, std::string_view sceneName) {
    return contentRoot / "scenes" / (std::string(sceneName) + ".navmesh");
}

BakedNavMeshState InspectBakedNavMesh(const std::filesystem::path& file, std::uint64_t hash,
                                      const NavSettings& settings, std::string& error) {
    std::shared_ptr<NavMesh> mesh;
    return Open(file, hash, settings, mesh, error);
}

std::shared_ptr<const NavMesh> LoadBakedNavMesh(const std::filesystem::path& file, std::uint64_t hash,
                                                const NavSettings& settings) {
    std::shared_ptr<NavMesh> mesh;
    std::string error;
    switch (Open(file, hash, settings, mesh, error)) {
        case BakedNavMeshState::Current:
            return mesh;
        case BakedNavMeshState::Stale:
            LogWarning(
                "Baked navigation mesh " + file.string() +
                " is stale (the scene changed since it was baked; run fps --bake-navmesh); building it");
            return nullptr;
        case BakedNavMeshState::Damaged:
            LogWarning("Baked navigation mesh " + file.string() + " refused (" + error + "); building it");
            return nullptr;
        case BakedNavMeshState::Missing:
            break;
    }
    return nullptr;
}

}  // namespace eng
