/*
 * Collects world-space triangles for the navigation mesh builder and derives the key that
 * identifies the result. Quads, boxes and meshes are all broken down into AddTriangle calls, which
 * keep vertices, indices and areas in step. Each shape has to deliver its corners so that cross(b
 * - a, c - a) points out of the face, since facing decides what can be walked on. Hash then covers
 * the collected data together with the build settings.
 */
#include "engine/navigation/nav_geometry.h"

#include "engine/core/log.h"
#include "engine/navigation/nav_hash.h"
#include "engine/navigation/nav_settings.h"

namespace eng {

namespace {
// Bumped whenever the builder would turn the same input into a different mesh, so cache files
// written by an older build are never read.
constexpr std::uint32_t kBuilderVersion = 1;
}  // namespace

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, std::uint8_t area) {
    // Triangles appended by hand before any area was given keep the default.
    areas.resize(static_cast<size_t>(triangleCount()), kNavAreaDefault);
    // Taken before the insert, so it indexes the first new corner. Corners are never shared: a
    // second triangle gets 3, 4 and 5.
    const int first = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c});
    indices.insert(indices.end(), {first, first + 1, first + 2});
    areas.push_back(area);
}

void NavGeometry::AddQuad(Vec3 center, Vec2 size, Quat rotation, std::uint8_t area) {
    // With u x v along the face normal, (-u-v, +u+v, -u+v) and (-u-v, +u-v, +u+v) both face it.
    const Vec3 u = rotation * Vec3(0.0f, 0.0f, 0.5f * size.y);
    // Z x X = Y, so the quad faces its own +Y. An unrotated size of (2, 4) gives u = (0, 0, 2) and
    // v = (1, 0, 0), whose cross product is (0, 2, 0).
    const Vec3 v = rotation * Vec3(0.5f * size.x, 0.0f, 0.0f);
    AddTriangle(center - u - v, center + u + v, center - u + v, area);
    AddTriangle(center - u - v, center + u - v, center + u + v, area);
}

void NavGeometry::AddBox(Vec3 center, Vec3 size, Quat rotation, std::uint8_t area) {
    const Vec3 half = 0.5f * size;
    for (int axis = 0; axis < 3; ++axis) {
        // Cyclic axes: e(axis+1) x e(axis+2) = e(axis).
        Vec3 u(0.0f), v(0.0f), n(0.0f);
        u[(axis + 1) % 3] = half[(axis + 1) % 3];
        v[(axis + 2) % 3] = half[(axis + 2) % 3];
        n[axis] = half[axis];
        for (float side : {1.0f, -1.0f}) {
            const Vec3 c = center + rotation * (side * n);
            // Swapping u and v on the negative side reverses their cross product, so that face
            // points outwards too.
            const Vec3 ru = rotation * (side > 0.0f ? u : v);
            const Vec3 rv = rotation * (side > 0.0f ? v : u);
            AddTriangle(c - ru - rv, c + ru + rv, c - ru + rv, area);
            AddTriangle(c - ru - rv, c + ru - rv, c + ru + rv, area);
        }
    }
}

void NavGeometry::AddMesh(std::span<const Vec3> meshVertices, std::span<const int> meshIndices,
                          const glm::mat4& toWorld, std::uint8_t area) {
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    int skipped = 0;
    // One or two indices left over at the end are ignored: 7 indices make two triangles.
    for (size_t t = 0; t + 2 < meshIndices.size(); t += 3) {
        Vec3 corner[3];
        bool inRange = true;
        for (int k = 0; k < 3; ++k) {
            const int i = meshIndices[t + static_cast<size_t>(k)];
            inRange = inRange && i >= 0 && static_cast<size_t>(i) < meshVertices.size();
            if (inRange) corner[k] = Vec3(toWorld * Vec4(meshVertices[static_cast<size_t>(i)], 1.0f));
        }
        if (!inRange) {
            ++skipped;
            continue;
        }
        // Mirroring, such as a scale of (-1, 1, 1), reverses the winding; exchanging two corners
        // restores it.
        if (mirrored) std::swap(corner[1], corner[2]);
        AddTriangle(corner[0], corner[1], corner[2], area);
    }
    if (skipped > 0)
        LogWarning("Navigation geometry: skipped " + std::to_string(skipped) +
                   " mesh triangle(s) with indices outside " + std::to_string(meshVertices.size()) +
                   " vertices");
}

std::uint64_t NavGeometry::Hash(const NavSettings& settings) const {
    NavHasher h;
    h.Value(kBuilderVersion);
    // Each array is preceded by its length, so values can't shift from one array to the next and
    // still feed the hasher the same bytes.
    h.Value(vertices.size());
    h.Bytes(vertices.data(), vertices.size() * sizeof(Vec3));
    h.Value(indices.size());
    h.Bytes(indices.data(), indices.size() * sizeof(int));
    h.Value(areas.size());
    h.Bytes(areas.data(), areas.size());
    h.Value(seeds.size());
    h.Bytes(seeds.data(), seeds.size() * sizeof(Vec3));
    // Settings are listed one by one: one that affects the mesh but is absent here would let an
    // outdated cached mesh match.
    for (float f : {settings.agentRadius, settings.agentHeight, settings.maxClimb, settings.maxSlope,
                    settings.cellSize, settings.cellHeight, settings.tileSize})
        h.Value(f);
    h.Value(settings.agentTypeID);
    return h.value();
}

}  // namespace eng
