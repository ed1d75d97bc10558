/*
 * Tests loading a scene in one call, from the JSON fixtures to live objects. The tests follow a
 * scene through its stages: objects are built and their fields set, references are linked, placed
 * templates are copied and overridden, and only then do hooks run. Markers write each hook to the
 * fixture's journal through a global pointer, which shows both what ran and in which order. The
 * remaining tests cover the template cache, failed loads and refused names.
 */
#include <gtest/gtest.h>

#include "engine/content/scenes.h"
#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"
#include "tests/support/probe.h"

namespace {

using eng::SceneObject;
using eng::Scenes;
using eng::Vec3;

// For values that pass through a rotation or a colour conversion; plain numbers are compared
// exactly.
constexpr float kEps = 1e-4f;

void ExpectVec(const eng::Vec4& actual, const eng::Vec4& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], kEps) << "component " << i;
}

struct SceneLoading : ::testing::Test {
    test::ContentWorld content{"basic"};
    eng::World& world = content.world;
    Scenes& scenes = *content.scenes;
    std::vector<std::string> journal;

    // The pointer is global and leads to a member of this fixture, so the destructor must clear
    // it, or markers in a later test would write to a vector that is gone.
    SceneLoading() { test::g_journal = &journal; }
    ~SceneLoading() override { test::g_journal = nullptr; }

    // Throwing makes a wrong path fail the test with a message, where returning a reference
    // through null would crash it.
    SceneObject& Find(const std::string& path) {
        SceneObject* o = world.Find(path);
        if (o == nullptr) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Inactive objects too, which World::Find skips.
    SceneObject& FindAny(const std::string& root, const std::string& below) {
        // The root itself must be active, since it goes through Find; only the part below it may
        // be inactive.
        return Find(root).transform().Find(below)->object();
    }
};

TEST_F(SceneLoading, BuildsTheHierarchyWithEveryFieldSet) {
    ASSERT_TRUE(scenes.Load("Demo", Scenes::LoadMode::Single));
    eng::Scene* demo = world.FindScene("Demo");
    ASSERT_NE(demo, nullptr);
    EXPECT_EQ(world.activeScene(), demo);
    ASSERT_EQ(demo->roots().size(), 2u);
    EXPECT_EQ(demo->roots()[0]->name, "Env");
    EXPECT_EQ(demo->roots()[1]->name, "Soldier1");

    SceneObject& spawner = Find("Env/Spawner");
    EXPECT_EQ(spawner.tag, "GameController");
    EXPECT_EQ(spawner.layer, 9);
    EXPECT_EQ(spawner.transform().localPosition, Vec3(1, 2, 3));
    // The rotation is kept as a quaternion, so the angle read back is not exactly 90.
    EXPECT_NEAR(spawner.transform().localEulerAngles().y, 90.0f, kEps);
    EXPECT_EQ(spawner.transform().localScale, Vec3(2, 2, 2));

    auto* c = spawner.GetComponent<test::Catalogue>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->flag);
    EXPECT_EQ(c->count, 3);
    EXPECT_FLOAT_EQ(c->speed, 2.5f);
    EXPECT_EQ(c->label, "wave");
    EXPECT_EQ(c->size, eng::Vec2(1, 2));
    EXPECT_EQ(c->offset, Vec3(0, 1, 0));
    ExpectVec(c->tint, {1, 0, 0, 128.0f / 255.0f});
    EXPECT_NEAR(eng::EulerAngles(c->turn).z, 90.0f, kEps);
    EXPECT_EQ(c->behaviour, test::Behaviour::Patrol);
    EXPECT_EQ(c->numbers, (std::vector<int>{4, 5, 6}));

    SceneObject& a = Find("Env/Points/A");
    // B is inactive, so Find would miss it, yet a reference to it still resolves.
    SceneObject& b = FindAny("Env", "Points/B");
    EXPECT_EQ(c->target.get(), &a);
    // A reference typed as a component leads to that component on the named object: B's transform
    // here and A's Marker on the next line.
    EXPECT_EQ(c->anchor.get(), &b.transform());
    EXPECT_EQ(c->marker.get(), a.GetComponent<test::Marker>());
    // The model refers to the cached template itself, not to a copy placed in the scene.
    EXPECT_EQ(c->model.get(), scenes.Template("props/Crate"));

    ASSERT_EQ(c->modes.size(), 2u);
    EXPECT_EQ(c->modes[0].name, "Easy");
    ASSERT_EQ(c->modes[0].levels.size(), 1u);
    EXPECT_EQ(c->modes[0].levels[0].EnemiesTokill, 2);
    EXPECT_EQ(c->modes[0].levels[0].SpawnPoint.get(), &a);
    ASSERT_EQ(c->modes[1].levels.size(), 2u);
    EXPECT_EQ(c->modes[1].levels[1].EnemiesTokill, 8);
    EXPECT_FLOAT_EQ(c->modes[1].levels[1].TimeLimit, 90.0f);
    EXPECT_FALSE(c->modes[1].levels[1].SpawnPoint);

    EXPECT_FALSE(b.activeSelf());
    // Here only the component is switched off. The object C stays active, which is why Find can
    // reach it.
    EXPECT_FALSE(Find("Env/Points/C").GetComponent<test::Marker>()->enabled());
}

TEST_F(SceneLoading, HooksRunOnlyOnceTheWholeSceneIsBuilt) {
    ASSERT_TRUE(scenes.Load("Demo", Scenes::LoadMode::Single));
    auto* c = Find("Env/Spawner").GetComponent<test::Catalogue>();
    // The spawner comes before the points it references, yet its Awake sees them set.
    EXPECT_TRUE(c->awoken);
    // This starts at -1, so 3 proves that the field was set before Awake ran.
    EXPECT_EQ(c->countAtAwake, 3);
    EXPECT_TRUE(c->targetAtAwake);
    // B is inactive and C's marker disabled; Start waits for the next frame.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"1.Awake", "1.OnEnable", "3.Awake", "42.Awake", "42.OnEnable"}));
    // Marker 3 shows up with Awake alone: a disabled component on an active object wakes, but gets
    // neither OnEnable nor Start.
    journal.clear();
    world.Step(test::kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"1.Start", "42.Start"}));
}

TEST_F(SceneLoading, PlacedTemplateIsACopyWithItsReferencesRelinkedAndOverridesApplied) {
    ASSERT_TRUE(scenes.Load("Demo", Scenes::LoadMode::Single));
    SceneObject& soldier = Find("Soldier1");
    SceneObject& gun = Find("Soldier1/Gun");
    SceneObject& muzzle = FindAny("Soldier1", "Gun/Muzzle");
    EXPECT_EQ(soldier.transform().localPosition, Vec3(5, 0, 0));  // the placement's, not the template's
    EXPECT_EQ(soldier.tag, "Player");
    EXPECT_EQ(soldier.layer, 9);
    EXPECT_FALSE(muzzle.activeSelf());
    EXPECT_EQ(gun.GetComponent<test::Marker>()->id, 42);

    auto* c = soldier.GetComponent<test::Catalogue>();
    EXPECT_EQ(c->count, 9);
    EXPECT_FALSE(c->enabled()) << "a placement can switch a template's component off";
    EXPECT_TRUE(c->awoken) << "and it is still created like any disabled component";
    // Inside the template these references point at its own parts. In the copy they must lead to
    // the copy's gun and muzzle, or every placed soldier would share the template's.
    EXPECT_EQ(c->target.get(), &gun);
    EXPECT_EQ(c->marker.get(), gun.GetComponent<test::Marker>());
    EXPECT_EQ(c->modes.at(0).levels.at(0).SpawnPoint.get(), &muzzle);
    EXPECT_EQ(c->anchor.get(), &Find("Env").transform());  // an override's reference resolves in the scene
    // A reference to another template is not relinked, so the copy shares the same crate.
    EXPECT_EQ(c->model.get(), scenes.Template("props/Crate"));

    // The template itself is untouched and never came alive.
    SceneObject* original = scenes.Template("enemies/Soldier");
    ASSERT_NE(original, nullptr);
    EXPECT_EQ(original->tag, "Enemy");
    EXPECT_EQ(original->transform().localPosition, Vec3(0, 0, 7));
    // Being inactive keeps hooks from running on the template, which is why awoken is still false
    // below.
    EXPECT_FALSE(original->activeInHierarchy());
    auto* templateCatalogue = original->GetComponent<test::Catalogue>();
    // The copy has 9 here and its component switched off, so these two values show that the
    // overrides went to the copy alone.
    EXPECT_EQ(templateCatalogue->count, 1);
    EXPECT_TRUE(templateCatalogue->enabled());
    EXPECT_FALSE(templateCatalogue->awoken);
    // Searches from the template's own transform, because World::Find skips inactive objects.
    EXPECT_EQ(templateCatalogue->target.get(), &original->transform().Find("Gun")->object());
}

TEST_F(SceneLoading, TemplatesLoadOnceAndMissingOnesAreLogged) {
    SceneObject* crate = scenes.Template("props/Crate");
    ASSERT_NE(crate, nullptr);
    // The same pointer means that the second call was answered from the cache.
    EXPECT_EQ(scenes.Template("props/Crate"), crate);
    EXPECT_EQ(crate->scene(), &world.templateScene());
    EXPECT_EQ(scenes.TemplateNameOf(*crate), "props/Crate");

    eng::LogCapture log;
    EXPECT_EQ(scenes.Template("props/Nope"), nullptr);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Template \"props/Nope\" failed to load: missing template \"props/Nope\""}));
}

TEST_F(SceneLoading, FailedLoadLeavesNothingBehindAndLogsEachProblem) {
    ASSERT_TRUE(scenes.Load("Other", Scenes::LoadMode::Single));
    eng::Scene* active = world.activeScene();
    // Counted once "Other" is in place, so it covers both leftovers of the broken scene and
    // objects lost from the loaded one.
    const int objects = world.objectCount();
    eng::LogCapture log;
    EXPECT_FALSE(scenes.Load("Broken", Scenes::LoadMode::Single));
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "tests/engine/content/fixtures/basic/scenes/Broken.json:4: Bad.Marker.id: expected "
                  "int, found \"sixty-one\"",
                  "Scene \"Broken\" failed to load"}));
    EXPECT_EQ(world.objectCount(), objects);
    EXPECT_EQ(world.FindScene("Broken"), nullptr);
    EXPECT_EQ(world.activeScene(), active);
    EXPECT_NE(world.Find("Lamp"), nullptr);  // a Single load that fails doesn't unload anything
    // A step gives any leftover object the chance to run Start. The journal then holds only marker
    // 50, from the scene that stayed.
    world.Step(test::kFrame);
    EXPECT_EQ(journal, (std::vector<std::string>{"50.Awake", "50.OnEnable", "50.Start"}));
}

TEST_F(SceneLoading, NamesThatCouldLeaveTheScenesFolderAreRefused) {
    for (const char* name : {"../basic/scenes/Demo", "scenes/Demo", "..", "a\\b", ""}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_FALSE(scenes.Exists(name));
        EXPECT_FALSE(scenes.Load(name, Scenes::LoadMode::Additive));
        // A refused name still yields a load object, so a caller can set its callback and handle
        // this like any other failure.
        auto load = scenes.LoadAsync(name, Scenes::LoadMode::Additive);
        // One line comes from Load and one from LoadAsync; Exists answers false without logging.
        EXPECT_EQ(log.Count("refused"), 2);
        bool completed = false;
        load->completed = [&](eng::SceneLoad& l) { completed = l.failed(); };
        // The failure is delivered in the next frame, not inside LoadAsync, so the callback set
        // above is in time.
        world.Step(test::kFrame);
        EXPECT_TRUE(load->isDone());
        EXPECT_TRUE(completed);
    }
    EXPECT_TRUE(scenes.Exists("Demo"));
    EXPECT_FALSE(scenes.Exists("Nope"));
}

}  // namespace
