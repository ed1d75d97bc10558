#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/math.h"

namespace eng {

struct NavSettings;

// Area ids tell kinds of walkable surface apart (street, grass, shallow water) so agents can be
// kept to some of them. Detour keeps 16 flag bits per polygon, hence 16 areas.
inline constexpr int kNavAreaCount = 16;
inline constexpr std::uint8_t kNavAreaDefault = 0;
// Rasterised as solid but never walked on: a kill zone, a roof that must not attract agents.
inline constexpr std::uint8_t kNavAreaNotWalkable = 0xff;
inline constexpr std::uint32_t kAllNavAreas = (1u << kNavAreaCount) - 1u;

// World-space triangles a navigation mesh is built from. A triangle faces the side from which
// its corners run clockwise (our left-handed convention), that is cross(b - a, c - a) points out
// of it. Faces pointing up within the slope limit are walkable; every face blocks.
struct NavGeometry {
    std::vector<Vec3> vertices;
    std::vector<int> indices;         // three per triangle, into vertices
    std::vector<std::uint8_t> areas;  // one per triangle (0..15 or kNavAreaNotWalkable); empty = all 0
    // Where agents will start (spawn points, placed agents). Walkable islands holding none of them
    // are dropped, so the roof of a closed building never becomes a destination. With no seeds,
    // the largest island (by walkable area) is kept.
    std::vector<Vec3> seeds;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    bool empty() const { return indices.empty(); }

    void AddTriangle(Vec3 a, Vec3 b, Vec3 c, std::uint8_t area = kNavAreaDefault);
    // size is the full extent along the box's own axes, in metres; every face points out.
    void AddBox(Vec3 center, Vec3 size, Quat rotation = Quat(1, 0, 0, 0),
                std::uint8_t area = kNavAreaDefault);
    // A rectangle in its own XZ plane (size.x along X, size.y along Z) facing its own +Y.
    void AddQuad(Vec3 center, Vec2 size, Quat rotation = Quat(1, 0, 0, 0),
                 std::uint8_t area = kNavAreaDefault);
    // A mesh in its own space, wound as above. A mirroring transform keeps its faces pointing out.
    // Triangles with an index outside meshVertices are skipped with one log line per call.
    void AddMesh(std::span<const Vec3> meshVertices, std::span<const int> meshIndices,
                 const glm::mat4& toWorld, std::uint8_t area = kNavAreaDefault);

    // Identifies the mesh these triangles, seeds and settings build: the cache key.
    std::uint64_t Hash(const NavSettings& settings) const;
};

}  // namespace eng
