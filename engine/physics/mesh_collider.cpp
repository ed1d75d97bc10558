/*
 * Builds a Bullet triangle mesh from the collider's own vertices, or from a built-in plane or cube
 * when it has none. MeasureShape hands the object's scale on as the shape size, and BuildShape
 * multiplies it into each vertex, so no scaling is set on the Bullet shape. Validate reports bad
 * content, while BuildShape tests the same data again and leaves out what it can't use.
 */
#include "engine/physics/mesh_collider.h"

#include "engine/core/field_types.h"
#include "engine/physics/bullet_bridge.h"
#include "engine/physics/checks.h"

namespace eng {

namespace {

// Holds references only, so the vectors must outlive it: they are either static or members of the
// collider being built.
struct MeshData {
    const std::vector<Vec3>& vertices;
    const std::vector<int>& triangles;
};

// The primitives are static, so the pointer stays valid after the call. Null means that neither
// name matches.
const MeshData* Primitive(std::string_view name) {
    static const std::vector<Vec3> planeVertices{{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}};
    // Wound to face up: the first triangle's edges (0, 0, 10) and (10, 0, 10) have the cross
    // product (0, 100, 0).
    static const std::vector<int> planeTriangles{0, 1, 2, 0, 2, 3};
    static const std::vector<Vec3> cubeVertices{
        {-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
        {-0.5f, -0.5f, 0.5f},  {0.5f, -0.5f, 0.5f},  {0.5f, 0.5f, 0.5f},  {-0.5f, 0.5f, 0.5f}};
    // Two triangles per face, wound to face outwards: 0, 2, 1 has the normal (0, 0, -1) and lies
    // at z = -0.5.
    static const std::vector<int> cubeTriangles{0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                                3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    static const MeshData plane{planeVertices, planeTriangles};
    static const MeshData cube{cubeVertices, cubeTriangles};
    if (name == "plane") return &plane;
    if (name == "cube") return &cube;
    return nullptr;
}

// Bullet's mesh shape reads its triangles from a mesh it does not own: this one keeps it alive.
struct MeshHolder {
    std::unique_ptr<btTriangleMesh> mesh;
};
// Bases are built in the order listed and destroyed in reverse. MeshHolder must stay first, so
// that the mesh exists before Bullet's shape reads it and goes after it.
class OwnedMeshShape : private MeshHolder, public btBvhTriangleMeshShape {
  public:
    explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> triangles)
        : MeshHolder{std::move(triangles)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

}  // namespace

void MeshCollider::Fields(FieldList& f) {
    Collider::Fields(f);
    f("vertices", vertices).Unit("m");
    f("triangles", triangles);
    f("primitive", primitive).OneOf("plane", "cube");
}

void MeshCollider::Validate(std::vector<std::string>& problems) const {
    if (isTrigger)
        problems.push_back("isTrigger: expected false (mesh colliders are solid level geometry), found true");
    if (vertices.empty()) {
        if (primitive.empty())
            problems.push_back("vertices: expected a mesh, or a primitive (plane or cube), found neither");
        // Without vertices the primitive is used and triangles is ignored, so its indices are not
        // checked.
        return;
    }
    if (triangles.size() % 3 != 0)
        problems.push_back("triangles: expected a multiple of 3 indices, found " +
                           std::to_string(triangles.size()));
    for (int index : triangles)
        if (index < 0 || index >= static_cast<int>(vertices.size())) {
            problems.push_back("triangles: expected indices from 0 to " +
                               std::to_string(vertices.size() - 1) + ", found " + std::to_string(index));
            // One bad index is reported per mesh, so a broken file doesn't flood the list.
            break;
        }
}

Collider::ShapeSize MeshCollider::MeasureShape(Vec3 scale) {
    if (isTrigger) {
        Warn("mesh colliders can't be triggers, it stays solid");
        isTrigger = false;
    }
    // A mesh has no dimensions to measure, so its size is the scale on each axis. BuildShape does
    // not read the fourth value.
    return {scale.x, scale.y, scale.z, 0.0f};
}

// Triangles that can't be built are left out with one log line; a mesh with none left collides
// with nothing rather than taking the level down.
std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const ShapeSize& scale) {
    const MeshData own{vertices, triangles};
    const MeshData* data = vertices.empty() ? Primitive(primitive) : &own;
    if (data == nullptr) {
        Warn("no vertices and primitive '" + primitive +
             "' is neither plane nor cube, it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    const Vec3 s(scale[0], scale[1], scale[2]);
    const int count = static_cast<int>(data->vertices.size());
    auto mesh = std::make_unique<btTriangleMesh>();
    // Left-over indices count as one skipped triangle each: 7 indices give two triangles and start
    // this at 1.
    int skipped = static_cast<int>(data->triangles.size() % 3);
    for (size_t i = 0; i + 2 < data->triangles.size(); i += 3) {
        const int a = data->triangles[i], b = data->triangles[i + 1], c = data->triangles[i + 2];
        // The range tests must stay ahead of the Finite tests, which read the vertices at these
        // indices.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count || !Finite(data->vertices[a]) ||
            !Finite(data->vertices[b]) || !Finite(data->vertices[c])) {
            ++skipped;
            continue;
        }
        mesh->addTriangle(ToBullet(s * data->vertices[a]), ToBullet(s * data->vertices[b]),
                          ToBullet(s * data->vertices[c]));
    }
    if (skipped > 0)
        Warn(std::to_string(skipped) + " triangles have bad indices or vertices and are left out");
    // Bullet can't build its tree over zero triangles, so an empty shape stands in.
    if (mesh->getNumTriangles() == 0) {
        Warn("the mesh has no usable triangles, it collides with nothing");
        return std::make_unique<btEmptyShape>();
    }
    return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace eng
