#include "engine/content/spawn.h"
#include "engine/content/spawn_stock.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/content/content_test_support.h"
#include "tests/support/probe.h"

namespace {

using eng::SceneObject;
using eng::Vec3;
using test::Catalogue;
using test::Marker;

// An original like a template: Root (Catalogue) / Child (two Markers) / Grandchild, built where it
// never comes alive, and one live object outside it.
struct Spawning : ::testing::Test {
    // The references below are initialised by calls on world, so world has to stay declared before
    // them.
    eng::World world;
    std::vector<std::string> journal;
    SceneObject& outside = world.CreateObject("Outside");
    SceneObject& root = world.CreateObject("Root", &world.templateScene());
    SceneObject& child = world.CreateObject("Child", &world.templateScene());
    SceneObject& grandchild = world.CreateObject("Grandchild", &world.templateScene());
    Catalogue* catalogue = nullptr;
    Marker* first = nullptr;
    Marker* second = nullptr;

    // The component types must be registered before a test spawns, because a component of an
    // unregistered type is left out of the copy.
    Spawning() {
        test::RegisterContentTestComponents();
        test::g_journal = &journal;
        child.transform().SetParent(&root.transform(), false);
        grandchild.transform().SetParent(&child.transform(), false);
        child.transform().localPosition = Vec3(0, 1, 0);
        grandchild.SetActive(false);
        root.tag = "Enemy";
        root.layer = 9;
        first = &child.AddComponent<Marker>();
        first->id = 1;
        second = &child.AddComponent<Marker>();
        second->id = 2;
        // A disabled component still gets Awake but no OnEnable, which is why the expected
        // journals end with "2.Awake" alone.
        second->SetEnabled(false);
        catalogue = &root.AddComponent<Catalogue>();
        catalogue->count = 4;
        catalogue->label = "squad";
        catalogue->behaviour = test::Behaviour::Attack;
        catalogue->numbers = {7, 8};
        catalogue->target = &child;
        // The references cover an object, a transform, and a component that shares its type with a
        // neighbour, so finding a component by type alone would pick the wrong marker.
        catalogue->anchor = &grandchild.transform();
        catalogue->marker = second;
        catalogue->model = &outside;
        // These references sit two lists deep and cover the three outcomes: a descendant, an
        // object outside the original, and the original's own root.
        catalogue->modes = {{"Easy", {{1, 10, &grandchild}, {2, 20, &outside}}}, {"Hard", {{3, 30, &root}}}};
    }
    // This body runs before the members are destroyed, so the global pointer is cleared while
    // journal still exists and can't be left dangling for the next test.
    ~Spawning() override { test::g_journal = nullptr; }
};

TEST_F(Spawning, ReferencesIntoTheOriginalPointIntoTheCopyAndOthersKeepTheirTarget) {
    SceneObject& copy = eng::Spawn(root);
    SceneObject& copyChild = copy.transform().GetChild(0)->object();
    SceneObject& copyGrandchild = copyChild.transform().GetChild(0)->object();
    auto* c = copy.GetComponent<Catalogue>();
    ASSERT_NE(c, nullptr);
    ASSERT_NE(c, catalogue);

    EXPECT_EQ(c->target.get(), &copyChild);
    EXPECT_EQ(c->anchor.get(), &copyGrandchild.transform());
    // The second of two markers of one type stays the second.
    EXPECT_EQ(c->marker.get(), copyChild.GetComponents<Marker>().at(1));
    EXPECT_EQ(c->model.get(), &outside);
    ASSERT_EQ(c->modes.size(), 2u);
    EXPECT_EQ(c->modes[0].levels[0].SpawnPoint.get(), &copyGrandchild);
    EXPECT_EQ(c->modes[0].levels[1].SpawnPoint.get(), &outside);
    // A reference to the spawned root itself is redirected as well, not just those to its
    // descendants.
    EXPECT_EQ(c->modes[1].levels[0].SpawnPoint.get(), &copy);
    EXPECT_EQ(c->modes[1].levels[0].TimeLimit, 30.0f);
    EXPECT_EQ(c->modes[1].name, "Hard");

    // The original still points at itself.
    EXPECT_EQ(catalogue->target.get(), &child);
    EXPECT_EQ(catalogue->modes[1].levels[0].SpawnPoint.get(), &root);
}

TEST_F(Spawning, CopiesEveryFieldAndStateAndComesAliveOnlyWhenComplete) {
    // The pose passed here replaces the root's own; the child below keeps its local (0, 1, 0).
    SceneObject& copy = eng::Spawn(root, Vec3(3, 0, 4), eng::Euler(Vec3(0, 90, 0)));
    EXPECT_EQ(copy.scene(), world.activeScene());
    EXPECT_EQ(copy.transform().parent(), nullptr);
    EXPECT_EQ(copy.transform().localPosition, Vec3(3, 0, 4));
    // The angle is read back from a rotation, so it is compared with a tolerance and not exactly.
    EXPECT_NEAR(copy.transform().localEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(copy.name, "Root");
    EXPECT_EQ(copy.tag, "Enemy");
    EXPECT_EQ(copy.layer, 9);

    SceneObject& copyChild = copy.transform().GetChild(0)->object();
    SceneObject& copyGrandchild = copyChild.transform().GetChild(0)->object();
    EXPECT_EQ(copyChild.transform().localPosition, Vec3(0, 1, 0));
    EXPECT_FALSE(copyGrandchild.activeSelf());
    const auto markers = copyChild.GetComponents<Marker>();
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->id, 1);
    EXPECT_EQ(markers[1]->id, 2);
    EXPECT_FALSE(markers[1]->enabled());

    auto* c = copy.GetComponent<Catalogue>();
    EXPECT_EQ(c->label, "squad");
    EXPECT_EQ(c->behaviour, test::Behaviour::Attack);
    EXPECT_EQ(c->numbers, (std::vector<int>{7, 8}));
    EXPECT_TRUE(c->awoken);
    // Awake saw the count of 4 set on the original, so the fields were filled in before any hook
    // ran.
    EXPECT_EQ(c->countAtAwake, 4);
    EXPECT_TRUE(c->targetAtAwake);
    // Child's markers were awoken in the same move; the disabled one isn't enabled.
    EXPECT_EQ(journal, (std::vector<std::string>{"1.Awake", "1.OnEnable", "2.Awake"}));
    // The original stays asleep in the template scene; spawning wakes the copy alone.
    EXPECT_FALSE(catalogue->awoken);
}

TEST_F(Spawning, UnderAParentTheCopyKeepsItsLocalPoseAndWakesWithTheParent) {
    SceneObject& sleeping = world.CreateObject("Sleeping");
    // The parent is inactive, so the copy under it can't come alive yet and the journal stays
    // empty until the parent is switched on.
    sleeping.SetActive(false);
    sleeping.transform().localPosition = Vec3(10, 0, 0);
    SceneObject& copy = eng::Spawn(child, sleeping.transform());
    EXPECT_EQ(copy.transform().parent(), &sleeping.transform());
    EXPECT_EQ(copy.transform().localPosition, Vec3(0, 1, 0));
    // The parent's (10, 0, 0) plus the kept local (0, 1, 0) gives (10, 1, 0).
    EXPECT_EQ(copy.transform().position(), Vec3(10, 1, 0));
    EXPECT_TRUE(journal.empty());
    sleeping.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"1.Awake", "1.OnEnable", "2.Awake"}));
}

TEST_F(Spawning, ALiveOriginalGivesAnIndependentCopyAtItsWorldPose) {
    SceneObject& live = eng::Spawn(root);
    live.transform().localPosition = Vec3(1, 2, 3);
    SceneObject& liveChild = live.transform().GetChild(0)->object();
    // Spawning the live original already wrote its own hooks; they are dropped so that the journal
    // holds only those of the second copy.
    journal.clear();
    SceneObject& again = eng::Spawn(liveChild);
    // The child's world position is (1, 2, 3) + (0, 1, 0) = (1, 3, 3). The copy has no parent, so
    // that becomes its local position and it appears where the original stands.
    EXPECT_EQ(again.transform().localPosition, Vec3(1, 3, 3));
    EXPECT_EQ(journal, (std::vector<std::string>{"1.Awake", "1.OnEnable", "2.Awake"}));
    again.GetComponent<Marker>()->id = 100;
    EXPECT_EQ(liveChild.GetComponent<Marker>()->id, 1);

    // Destroyed children aren't copied.
    world.Destroy(&liveChild.transform().GetChild(0)->object());
    // No frame has run since Destroy, so the copy must leave out a child that is only marked for
    // removal.
    SceneObject& third = eng::Spawn(liveChild);
    EXPECT_EQ(third.transform().childCount(), 0);
}

struct Unregistered : eng::Component {};

TEST_F(Spawning, AComponentOfAnUnregisteredTypeIsSkippedWithOneLine) {
    child.AddComponent<Unregistered>();
    // Capturing starts after the component is added, so the single line expected below comes from
    // the spawn.
    eng::LogCapture log;
    SceneObject& copy = eng::Spawn(root);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Spawn: 'Root/Child' has a component of unregistered type")) << log.Lines()[0];
    SceneObject& copyChild = copy.transform().GetChild(0)->object();
    // The two markers remain: skipping one component doesn't cost the object its others.
    EXPECT_EQ(copyChild.components().size(), 2u);
    EXPECT_EQ(copyChild.GetComponent<Unregistered>(), nullptr);
}

}  // namespace

namespace {

// A stock makes its copies on the frames its owner gives it and hands them out whole: the copy a
// spawn takes was made before, comes alive only where it lands, and is the same as a fresh one.
TEST_F(Spawning, AStockMakesItsCopiesAheadOneAtATimeAndHandsThemOutAlive) {
    eng::SpawnStock stock;
    stock.Keep(root, 2);
    stock.Keep(root, 1);  // the larger of the two asks holds
    const int before = world.objectCount();
    EXPECT_TRUE(stock.Refill());
    EXPECT_TRUE(stock.Refill());
    EXPECT_FALSE(stock.Refill());
    EXPECT_EQ(stock.readyCount(), 2);
    EXPECT_EQ(world.objectCount(), before + 6);  // two copies of three objects
    EXPECT_TRUE(journal.empty());                // nothing of a ready copy has come alive
    EXPECT_TRUE(world.FindObjectsOfType<Catalogue>(true).empty());

    SceneObject& copy = stock.Spawn(root, Vec3(3, 0, 4), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(world.objectCount(), before + 6);  // the spawn copied nothing
    EXPECT_EQ(copy.scene(), world.activeScene());
    EXPECT_EQ(copy.transform().localPosition, Vec3(3, 0, 4));
    EXPECT_EQ(copy.GetComponent<Catalogue>()->target.get(), &copy.transform().GetChild(0)->object());
    EXPECT_EQ(journal, (std::vector<std::string>{"1.Awake", "1.OnEnable", "2.Awake"}));
    EXPECT_EQ(stock.readyCount(), 1);

    // Out of ready copies, a spawn copies at once, as a plain spawn does.
    stock.Spawn(root, Vec3(0), eng::Quat(1, 0, 0, 0));
    stock.Spawn(root, Vec3(0), eng::Quat(1, 0, 0, 0));
    EXPECT_EQ(world.FindObjectsOfType<Catalogue>().size(), 3u);
    EXPECT_EQ(stock.readyCount(), 0);

    // Ready copies wait outside every scene: clearing the stock destroys them.
    EXPECT_TRUE(stock.Refill());
    const int stocked = world.objectCount();
    stock.Clear();
    world.Step(1.0 / 60.0);
    EXPECT_EQ(world.objectCount(), stocked - 3);
    EXPECT_FALSE(stock.Refill());
}

}  // namespace
