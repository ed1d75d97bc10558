/*
 * Loads the Demo scene, dumps it as JSON and checks the parsed result. Objects form one flat list,
 * each parent before its children, with inactive ones included. References appear as object paths,
 * so the dump can be read without ids or pointers.
 */
#include "engine/content/scene_dump.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/engine/content/content_test_support.h"

namespace {

using nlohmann::json;

TEST(SceneDump, ShowsEveryObjectAndEveryFieldWithReferencesAsPaths) {
    test::ContentWorld content("basic");
    ASSERT_TRUE(content.scenes->Load("Demo", eng::Scenes::LoadMode::Single));
    const json dump = json::parse(eng::DumpScene(content.world, *content.world.FindScene("Demo")));
    EXPECT_EQ(dump["scene"], "Demo");

    std::vector<std::string> paths;
    for (const json& o : dump["objects"]) paths.push_back(o["path"]);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Env", "Env/Spawner", "Env/Points", "Env/Points/A", "Env/Points/B",
                                        "Env/Points/C", "Soldier1", "Soldier1/Gun", "Soldier1/Gun/Muzzle"}));

    // Objects are picked by their place in the path list above: 1 is Env/Spawner, 4 is
    // Env/Points/B and 5 is Env/Points/C.
    const json& spawner = dump["objects"][1];
    EXPECT_EQ(spawner["tag"], "GameController");
    EXPECT_EQ(spawner["layer"], "Enemy");
    EXPECT_EQ(spawner["position"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(spawner["rotation"], json::parse("[0, 90, 0]"));
    const json& c = spawner["components"][0];
    EXPECT_EQ(c["type"], "Catalogue");
    EXPECT_EQ(c["enabled"], true);
    EXPECT_EQ(c["speed"], 2.5);
    // The alpha is 128 / 255 as a float. The quaternion below is written as angles in degrees.
    EXPECT_EQ(c["tint"], json::parse("[1, 0, 0, 0.5019608]"));
    EXPECT_EQ(c["turn"], json::parse("[0, 0, 90]"));
    EXPECT_EQ(c["behaviour"], "Patrol");
    EXPECT_EQ(c["target"], "Env/Points/A");
    EXPECT_EQ(c["anchor"], "Env/Points/B");
    EXPECT_EQ(c["marker"], "Env/Points/A");
    // A template is not part of the scene and has no path in it, so it is marked by a prefix.
    EXPECT_EQ(c["model"], "template:props/Crate");
    // An empty reference is written as null, not left out.
    EXPECT_EQ(c["modes"][1], json::parse(R"({"name": "Hard", "levels": [
        {"EnemiesTokill": 5, "TimeLimit": 0, "SpawnPoint": null},
        {"EnemiesTokill": 8, "TimeLimit": 90, "SpawnPoint": null}]})"));

    const json& b = dump["objects"][4];
    EXPECT_EQ(b["active"], false);
    EXPECT_EQ(b["activeInHierarchy"], false);
    EXPECT_EQ(dump["objects"][5]["components"][0]["enabled"], false);
}

}  // namespace
