/*
 * Checks a store that keeps meshes by name and hands out handles to them. Bad vertex or index
 * arrays are turned away with one log line, built-in shapes can be found without being added, and
 * a handle stays tied to its name through replacement but goes dead on removal.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/log.h"
#include "engine/gfx/mesh_store.h"
#include "engine/gfx/primitive_meshes.h"

namespace {

using eng::MeshData;
using eng::MeshHandle;
using eng::MeshStore;

// The smallest mesh the store accepts, so each rejection case below can spoil exactly one thing in
// it.
MeshData Triangle() {
    MeshData m;
    m.vertices = {{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 0, 0}, {0, 1, 0}}};
    m.indices = {0, 1, 2};
    return m;
}

struct BadMesh {
    const char* name;
    // A plain function pointer, so the lambdas given here cannot capture anything.
    void (*spoil)(MeshData&);
    const char* says;
};

class MeshStoreRejects : public ::testing::TestWithParam<BadMesh> {};

TEST_P(MeshStoreRejects, BadArraysWithOneLineAndTheEmptyHandle) {
    MeshStore store;
    MeshData mesh = Triangle();
    GetParam().spoil(mesh);
    eng::LogCapture log;
    const MeshHandle handle = store.Add("level/floor", std::move(mesh));
    EXPECT_FALSE(handle.valid());
    // A rejected mesh must not leave its name registered either.
    EXPECT_FALSE(store.Find("level/floor").valid());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("'level/floor'"));
    EXPECT_TRUE(log.Contains(GetParam().says)) << log.Lines()[0];
}

// Three vertices allow indices 0 to 2, so 3 is the first bad one, and a fourth index leaves a
// triangle incomplete. The case names become part of the test names, so they must hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshStoreRejects,
    ::testing::Values(
        BadMesh{"NoIndices", [](MeshData& m) { m.indices.clear(); }, "whole triangles"},
        BadMesh{"PartTriangle", [](MeshData& m) { m.indices.push_back(0); }, "whole triangles"},
        BadMesh{"IndexPastVertices", [](MeshData& m) { m.indices[2] = 3; }, "index 3 is past the 3"},
        BadMesh{"NotFinite",
                [](MeshData& m) { m.vertices[1].position.y = std::numeric_limits<float>::quiet_NaN(); },
                "not a finite"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshStore, PrimitivesAreThereByTheirMeshRendererNames) {
    MeshStore store;
    const MeshStore::Entry* capsule = store.Get(store.Find("capsule"));
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(capsule->data.triangleCount(), eng::MakePrimitive("capsule").triangleCount());
    EXPECT_NEAR(capsule->bounds.radius, 1.0f, 1e-4f) << "2 m tall round the origin";
}

TEST(MeshStore, ReplacingKeepsTheHandleAndRemovingNeverHandsTheIdOutAgain) {
    MeshStore store;
    const MeshHandle first = store.Add("level/floor", Triangle());
    ASSERT_TRUE(first.valid());
    // Adding under a name in use replaces the data behind the same handle, so holders need no
    // update. The revision is what tells them the content changed.
    EXPECT_EQ(store.Add("level/floor", Triangle()), first);
    EXPECT_EQ(store.Get(first)->revision, 1u) << "the GPU copy knows to upload again";

    store.Remove(first);
    EXPECT_EQ(store.Get(first), nullptr);
    EXPECT_FALSE(store.Find("level/floor").valid());
    // The name is free again but gets a new id. Reusing the old one would make a handle kept from
    // before the removal point at the new mesh.
    const MeshHandle again = store.Add("level/floor", Triangle());
    EXPECT_NE(again, first);
    EXPECT_EQ(store.Get(first), nullptr) << "a kept old handle stays empty";
}

}  // namespace
