/*
 * Wraps a mesh in a sphere: the centre is the middle of its bounding box, the radius reaches the
 * farthest vertex; no vertices give a zero sphere.
 */
#include "engine/gfx/mesh_data.h"

#include <algorithm>

namespace eng {

MeshBounds BoundsOf(const MeshData& mesh) {
    if (mesh.vertices.empty()) return {};
    Vec3 low = mesh.vertices.front().position;
    Vec3 high = low;
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    MeshBounds b;
    b.center = (low + high) * 0.5f;
    for (const MeshVertex& v : mesh.vertices)
        b.radius = std::max(b.radius, glm::distance(v.position, b.center));
    return b;
}

}  // namespace eng
