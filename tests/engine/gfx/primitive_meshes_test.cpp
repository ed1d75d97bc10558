/*
 * Checks the geometry of the built-in shapes from their triangles alone. Closed shapes must have
 * each edge shared by two opposite triangles, enclose nearly the volume of the ideal shape and
 * store normals that agree with their winding. The open ones, plane and quad, are checked for
 * facing and area instead, since they enclose nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

#include "engine/gfx/primitive_meshes.h"
#include "engine/render/mesh_renderer.h"

namespace {

using eng::MeshData;
using eng::Vec3;

constexpr float kPi = std::numbers::pi_v<float>;

Vec3 Corner(const MeshData& m, size_t triangle, int k) {
    return m.vertices[m.indices[triangle * 3 + k]].position;
}

// By the divergence theorem: positive only when every face's front points out of the shape.
float SignedVolume(const MeshData& m) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is the triple product
    // over 6. Parts outside the shape cancel between front and back faces.
    float volume = 0.0f;
    for (size_t t = 0; t < m.indices.size() / 3; ++t)
        volume += glm::dot(Corner(m, t, 0), glm::cross(Corner(m, t, 1), Corner(m, t, 2))) / 6.0f;
    return volume;
}

// A closed surface wound consistently crosses every edge once each way.
int UnpairedEdges(const MeshData& m) {
    // Corners that share a place but have separate vertices, for instance to carry different
    // normals, must count as one point. Rounding to 1e-4 merges them: 0.5 becomes 5000.
    auto key = [](Vec3 p) {
        return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
    };
    std::map<std::pair<decltype(key(Vec3())), decltype(key(Vec3()))>, int> edges;
    // Edges are stored with their direction, and the modulo closes the triangle from corner 2 back
    // to corner 0.
    for (size_t t = 0; t < m.indices.size() / 3; ++t)
        for (int k = 0; k < 3; ++k) ++edges[{key(Corner(m, t, k)), key(Corner(m, t, (k + 1) % 3))}];
    int unpaired = 0;
    for (const auto& [edge, count] : edges) {
        auto reverse = edges.find({edge.second, edge.first});
        // A hole leaves an edge without its reverse, and a flipped triangle makes a neighbour's
        // edge appear twice in one direction.
        if (count != 1 || reverse == edges.end() || reverse->second != 1) ++unpaired;
    }
    return unpaired;
}

struct Solid {
    const char* name;
    float trueVolume;  // of the smooth shape the facets approximate from inside
};

class ClosedPrimitive : public ::testing::TestWithParam<Solid> {};

TEST_P(ClosedPrimitive, IsWatertightFacesOutAndHasItsUnitSize) {
    const MeshData mesh = eng::MakePrimitive(GetParam().name);
    ASSERT_GT(mesh.triangleCount(), 0);
    EXPECT_EQ(UnpairedEdges(mesh), 0);
    const float volume = SignedVolume(mesh);
    // Flat facets inside a curved surface enclose less than it does, so the lower limit demands
    // enough of them. The small margin above allows for rounding, which the cube needs because it
    // has no curve to fall short of.
    EXPECT_GT(volume, 0.88f * GetParam().trueVolume);
    EXPECT_LE(volume, GetParam().trueVolume * 1.0001f);
    for (size_t t = 0; t < mesh.indices.size() / 3; ++t) {
        const Vec3 face = glm::normalize(
            glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0)));
        // 0.999 allows about 2.6 degrees between the winding's normal and the one stored at the
        // triangle's first corner, so normals smoothed across coarse facets would fail.
        EXPECT_GT(glm::dot(face, mesh.vertices[mesh.indices[t * 3]].normal), 0.999f) << "triangle " << t;
    }
}

// With radius 0.5 the sphere holds pi/6. The capsule adds a middle cylinder 1 high, pi/4, to two
// half spheres, and the cylinder is 2 high.
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedPrimitive,
                         ::testing::Values(Solid{"cube", 1.0f}, Solid{"sphere", kPi / 6.0f},
                                           Solid{"capsule", kPi * 0.25f + kPi / 6.0f},
                                           Solid{"cylinder", kPi * 0.25f * 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OpenPrimitive, PlaneFacesUpAndQuadFacesTheCameraLookingAlongZ) {
    for (auto [name, facing, area] :
         {std::tuple{"plane", Vec3(0, 1, 0), 100.0f}, std::tuple{"quad", Vec3(0, 0, -1), 1.0f}}) {
        const MeshData mesh = eng::MakePrimitive(name);
        float covered = 0.0f;
        for (size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            const Vec3 cross =
                glm::cross(Corner(mesh, t, 1) - Corner(mesh, t, 0), Corner(mesh, t, 2) - Corner(mesh, t, 0));
            EXPECT_GT(glm::dot(glm::normalize(cross), facing), 0.999f) << name;
            // Half the cross product's length is the triangle's area, so a missing or overlapping
            // triangle changes the total.
            covered += glm::length(cross) / 2.0f;
        }
        EXPECT_FLOAT_EQ(covered, area) << name;
    }
}

TEST(OpenPrimitive, EveryNameAMeshRendererAcceptsHasAMeshAndOthersNone) {
    for (std::string_view name : eng::MeshRenderer::PrimitiveNames())
        EXPECT_GT(eng::MakePrimitive(name).triangleCount(), 0) << name;
    // An unknown name gives an empty mesh, not an error.
    EXPECT_EQ(eng::MakePrimitive("teapot").triangleCount(), 0);
}

}  // namespace
