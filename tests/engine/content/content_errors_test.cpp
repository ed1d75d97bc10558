#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/content_files.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

// The scene name is passed to Load, appears in the closing log line and becomes the test's name,
// so it must be unique and hold only characters a test name allows.
struct BadScene {
    const char* scene;
    std::string line;  // the one problem, exactly as logged
};

// Messages are compared whole, so these must spell the path as Fixture("bad") builds it, relative
// to the working directory.
const std::string kScenes = "tests/engine/content/fixtures/bad/scenes/";
const std::string kTemplates = "tests/engine/content/fixtures/bad/templates/";

class ContentErrors : public ::testing::TestWithParam<BadScene> {};

TEST_P(ContentErrors, LoadFailsWithOneLineAndLeavesNothing) {
    test::ContentWorld content("bad");
    eng::World& world = content.world;
    eng::Scene* active = world.activeScene();
    // Starts after the world is built, so Lines() holds the load's output and nothing from the
    // set-up.
    eng::LogCapture log;
    EXPECT_FALSE(content.scenes->Load(GetParam().scene, eng::Scenes::LoadMode::Single));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{GetParam().line,
                                        "Scene \"" + std::string(GetParam().scene) + "\" failed to load"}));
    EXPECT_EQ(world.FindScene(GetParam().scene), nullptr);
    EXPECT_EQ(world.activeScene(), active);
    // Only complete templates stay, cached for the next load.
    for (eng::SceneObject* root : world.templateScene().roots())
        EXPECT_FALSE(content.scenes->TemplateNameOf(*root).empty()) << root->name;
}

// The numbers after the file names are lines in the fixtures, so editing a fixture can shift them.
// CyclicPlacement is reported in the template that closes the loop, cycle/b, and Nope has no line
// number because there is no file to read.
INSTANTIATE_TEST_SUITE_P(
    Content, ContentErrors,
    ::testing::Values(
        BadScene{"InvalidJson", kScenes +
                                    "InvalidJson.json:4: invalid JSON: syntax error while parsing array - "
                                    "unexpected '{'; expected ']'"},
        BadScene{"DuplicateKey", kScenes + "DuplicateKey.json:4: duplicate key \"name\" (first at line 3)"},
        BadScene{"UnknownComponent", kScenes + "UnknownComponent.json:5: A: unknown component type \"Foo\""},
        BadScene{"UnknownField",
                 kScenes + "UnknownField.json:7: A.Marker: unknown field \"speed\" for Marker"},
        BadScene{"WrongType",
                 kScenes + "WrongType.json:11: Env/Spawner.Catalogue.count: expected int, found \"three\""},
        BadScene{"FractionForInt", kScenes + "FractionForInt.json:3: A.Marker.id: expected int, found 1.5"},
        BadScene{"NestedWrongType",
                 kScenes + "NestedWrongType.json:11: A.Catalogue.modes[1].levels[0].EnemiesTokill: "
                           "expected int, found \"many\""},
        BadScene{"WrongVector",
                 kScenes + "WrongVector.json:4: A.position: expected vector of 3 numbers, found [1, 2]"},
        BadScene{"UnknownEnumName",
                 kScenes + "UnknownEnumName.json:5: A.Catalogue.behaviour: expected one of Idle, "
                           "Patrol, Attack, found \"Run\""},
        BadScene{"DanglingRef",
                 kScenes + "DanglingRef.json:5: A.Catalogue.target: dangling reference \"spawnX\""},
        BadScene{"RefLacksComponent",
                 kScenes + "RefLacksComponent.json:5: A.Catalogue.marker: expected object with "
                           "a Marker component, found \"Env/B\" without one"},
        BadScene{"MissingTemplate",
                 kScenes + "MissingTemplate.json:4: Env/Nope: missing template \"enemies/Nope\""},
        BadScene{"CyclicPlacement",
                 kTemplates +
                     "cycle/b.json:4: B/Holder/a: cyclic template placement cycle/a -> cycle/b -> cycle/a"},
        BadScene{"DuplicateId",
                 kScenes + "DuplicateId.json:5: Group/B: duplicate id \"spawn1\" (first at line 3)"},
        BadScene{"UnknownTag", kScenes + "UnknownTag.json:3: A.tag: unknown tag \"Foo\""},
        BadScene{"UnknownLayer", kScenes + "UnknownLayer.json:3: A.layer: unknown layer \"Foo\""},
        BadScene{"UnknownKey", kScenes + "UnknownKey.json:4: A: unknown key \"positon\""},
        BadScene{
            "UnknownOverridePath",
            kScenes + "UnknownOverridePath.json:4: Box1: unknown object \"Lid\" in template \"props/Box\""},
        BadScene{"Nope", kScenes + "Nope.json: no such scene"}),
    [](const auto& info) { return std::string(info.param.scene); });

// A file past the size limit is refused before it is read: one line, not minutes of loading.
TEST(ContentErrors, AFileLargerThanTheLimitIsRefusedUnread) {
    test::TempDir dir;
    const std::filesystem::path scenes = dir.path() / "scenes";
    std::filesystem::create_directories(scenes);
    std::ofstream(scenes / "Huge.json") << R"({"objects": [)";
    std::filesystem::resize_file(scenes / "Huge.json", eng::kMaxContentFileBytes + 1);
    test::RegisterContentTestComponents();
    eng::World world;
    std::unique_ptr<eng::Scenes> scenes_;
    {
        eng::LogCapture quiet;
        scenes_ = std::make_unique<eng::Scenes>(world, dir.path());
    }
    eng::LogCapture log;
    EXPECT_FALSE(scenes_->Load("Huge", eng::Scenes::LoadMode::Single));
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               (scenes / "Huge.json").generic_string() + ": the file is " +
                                   std::to_string(eng::kMaxContentFileBytes + 1) + " bytes, more than the " +
                                   std::to_string(eng::kMaxContentFileBytes) + " a content file may have",
                               "Scene \"Huge\" failed to load"}));
}

}  // namespace
