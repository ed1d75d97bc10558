// A scene's baked navigation mesh: used when it is current, rebuilt with one line when the scene
// changed since or the file is damaged, and reported by the checker in both cases.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/core/log.h"
#include "engine/navigation/baked_nav_mesh.h"
#include "engine/runtime/nav_mesh_baking.h"
#include "engine/runtime/runtime.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A yard: a floor with a wall across it, in a content folder of its own.
struct Yard {
    test::TempDir dir;
    // Built from dir, and baked below from content, so the three must stay declared in this order.
    fs::path content = dir.path() / "content";
    fs::path baked = eng::BakedNavMeshPath(content, "Yard");

    // The scenes folder has to exist before Write, because an output file stream creates a file
    // but no missing folders.
    explicit Yard(float wallLength = 6.0f) {
        fs::create_directories(content / "scenes");
        Write(wallLength);
    }
    // Replaces the whole scene file, so calling it again changes the scene under an already baked
    // mesh. The length becomes the first number of the wall's box: 12 gives a size of [12, 2, 1].
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything reads it.
    void Write(float wallLength) {
        std::ofstream(content / "scenes" / "Yard.json") << R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]},
  {"name": "Wall", "position": [0, 1, 0], "components": [{"type": "BoxCollider", "size": [)"
                                                        << wallLength << R"(, 2, 1]}]}
]})";
    }

    // A fresh start without a data folder: no cache to fall back on.
    std::unique_ptr<eng::Runtime> Load() {
        eng::RuntimeOptions options;
        options.contentRoot = content;
        auto runtime = std::make_unique<eng::Runtime>(options);
        // An EXPECT and not an ASSERT, since an ASSERT can only leave a function that returns
        // nothing.
        EXPECT_TRUE(runtime->scenes().Load("Yard", eng::Scenes::LoadMode::Single));
        return runtime;
    }
};

TEST(BakedNavMesh, ACurrentBakedMeshIsReadAndTheCheckerIsQuiet) {
    Yard yard;
    std::string message;
    ASSERT_EQ(eng::BakeSceneNavMesh(yard.content, "Yard", message), eng::BakeResult::Baked) << message;
    ASSERT_TRUE(fs::exists(yard.baked));

    // Created after the bake, so the check below is about the lines of the load alone.
    eng::LogCapture log;
    auto runtime = yard.Load();
    const eng::NavMesh* mesh = runtime->navigation().navMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_TRUE(mesh->loadedFromDisk());
    // The streamed message is evaluated only when the check fails, and then a matching line was
    // logged, so front() has something to return.
    EXPECT_FALSE(log.Contains("navigation mesh")) << log.Lines().front();
    EXPECT_TRUE(eng::CheckBakedNavMeshes(yard.content).empty());
}

TEST(BakedNavMesh, AStaleBakedMeshIsReportedOnceAndTheMeshBuilt) {
    Yard yard;
    std::string message;
    ASSERT_EQ(eng::BakeSceneNavMesh(yard.content, "Yard", message), eng::BakeResult::Baked) << message;
    yard.Write(12.0f);  // the level designer lengthened the wall and forgot to bake

    eng::LogCapture log;
    auto runtime = yard.Load();
    const eng::NavMesh* mesh = runtime->navigation().navMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->loadedFromDisk()) << "built from the scene as it is now";
    // One line for the reason and one mention of the file's path, so that the log tells which file
    // to bake again.
    EXPECT_EQ(log.Count("is stale"), 1);
    EXPECT_EQ(log.Count(yard.baked.string()), 1);

    // The checker still finds the stale file after the load: building the mesh at run time does
    // not renew the baked file. Only the bake further down does.
    const auto problems = eng::CheckBakedNavMeshes(yard.content);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("stale"), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find("fps --bake-navmesh Yard"), std::string::npos) << problems[0];

    ASSERT_EQ(eng::BakeSceneNavMesh(yard.content, "Yard", message), eng::BakeResult::Baked) << message;
    EXPECT_TRUE(eng::CheckBakedNavMeshes(yard.content).empty()) << "baked again, current again";
}

TEST(BakedNavMesh, ADamagedBakedMeshIsRefusedWithOneLineAndTheMeshBuilt) {
    // Each entry edits the bytes of a good file in memory. The flipped byte keeps the file's
    // length, so a check of sizes alone would let it through; the other three entries shorten the
    // file, down to no bytes at all.
    const struct {
        const char* name;
        std::function<void(std::string&)> damage;
    } cases[] = {
        {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a flipped byte in a tile", [](std::string& b) { b[b.size() - 40] ^= 0x20; }},
        {"too short for a header", [](std::string& b) { b.resize(5); }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and a new bake for each case, so the damage of one never reaches the next.
        Yard yard;
        std::string message;
        ASSERT_EQ(eng::BakeSceneNavMesh(yard.content, "Yard", message), eng::BakeResult::Baked) << message;
        std::string bytes;
        {
            // The inner block closes the input stream before the same file is opened for writing.
            std::ifstream in(yard.baked, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        c.damage(bytes);
        // Binary, so no byte is translated on the way out, and truncated, so a shortened case
        // leaves none of the old tail behind.
        std::ofstream(yard.baked, std::ios::binary | std::ios::trunc) << bytes;

        eng::LogCapture log;
        auto runtime = yard.Load();
        ASSERT_NE(runtime->navigation().navMesh(), nullptr);
        EXPECT_FALSE(runtime->navigation().navMesh()->loadedFromDisk());
        EXPECT_EQ(log.Count("Baked navigation mesh"), 1);
        EXPECT_EQ(log.Count("refused"), 1);

        // The same file must be called damaged here and not stale, as the scene has not changed
        // since the bake.
        const auto problems = eng::CheckBakedNavMeshes(yard.content);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find("damaged"), std::string::npos) << problems[0];
    }
}

TEST(BakedNavMesh, ASceneWithNothingWalkableHasNothingToBake) {
    Yard yard;
    // The object has no components, so no collider offers a floor to walk on. That is a result of
    // its own, and no file may be left behind for it.
    std::ofstream(yard.content / "scenes" / "Menu.json") << R"({"objects": [{"name": "Title"}]})";
    std::string message;
    EXPECT_EQ(eng::BakeSceneNavMesh(yard.content, "Menu", message), eng::BakeResult::NothingWalkable);
    EXPECT_FALSE(fs::exists(eng::BakedNavMeshPath(yard.content, "Menu")));
}

}  // namespace
