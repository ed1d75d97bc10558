#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "engine/navigation/nav_mesh.h"

namespace eng {

// The disk cache of built meshes: one file per hash, holding Detour's tile data behind a header
// with a magic, a format version, the hash and a checksum of everything after it.

std::filesystem::path NavMeshFilePath(const std::filesystem::path& cacheDir, std::uint64_t hash);

// Null with the reason in error when the file is absent (error stays empty), cannot be read,
// is damaged or holds another mesh. Every size and every index inside each tile is checked
// before Detour sees a byte.
std::shared_ptr<NavMesh> ReadNavMeshFile(const std::filesystem::path& file, std::uint64_t hash,
                                         const NavSettings& settings, std::string& error);

// The same from the bytes of a file.
std::shared_ptr<NavMesh> NavMeshFromBytes(std::span<const unsigned char> bytes, std::uint64_t hash,
                                          const NavSettings& settings, std::string& error);

// The mesh hash a file's header claims (0 when it is too short to have one), and the checksum
// recomputed after the bytes were edited: tests and fuzzing forge files that get past it.
std::uint64_t NavMeshBytesHash(std::span<const unsigned char> bytes);
void SealNavMeshBytes(std::span<unsigned char> bytes);

// Written next to its final name and renamed into place, so a crash never leaves half a file
// under the real name. False with the reason in error.
bool WriteNavMeshFile(const NavMesh& mesh, const std::filesystem::path& file, std::string& error);

}  // namespace eng
