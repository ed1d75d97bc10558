#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/types.h"

namespace eng {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};  // unit length, pointing out of the surface
};

// Triangles as index triples. A triangle's front is the side cross(b - a, c - a) points to, which
// in our left-handed world reads clockwise when seen from the front.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

// A sphere around every vertex, in the mesh's own space; frustum culling scales it with the object.
struct MeshBounds {
    Vec3 center{0.0f};
    float radius = 0.0f;
};

MeshBounds BoundsOf(const MeshData& mesh);

}  // namespace eng
