/*
 * Pins down when the world calls component hooks and when objects really go away. A table of cases
 * drives a parent and child through activation, disabling and destruction, and compares the
 * journal their probes write with an exact list. Single tests then cover references to destroyed
 * objects, timed destruction, errors inside hooks, scene unloading, a single-instance component,
 * and finding the frame hooks a type declares. Time moves only when a test steps the world, so
 * whatever is journalled between two steps was caused by the call made there.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/component_registry.h"
#include "engine/core/log.h"
#include "tests/support/probe.h"

namespace {

using eng::SceneObject;
using eng::World;
using test::AddProbe;
using test::StepFrames;
using Journal = std::vector<std::string>;

// A parent "P" with a child "C", each with a probe, built out of sight and moved into a live
// scene, which is how loads and spawns bring objects in.
struct Family {
    World world;
    Journal journal;
    SceneObject* parent;
    SceneObject* child;
    test::Probe* parentProbe;
    test::Probe* childProbe;

    // Active flags are set and probes added while the scene is still staged, so no hook runs until
    // ActivateScene, which then wakes the family in one go. The journal therefore already holds
    // the Awake and OnEnable entries when the constructor returns.
    Family(bool parentActive, bool childActive) {
        eng::Scene& staging = world.CreateScene("staging");
        parent = &world.CreateObject("P", &staging);
        child = &world.CreateObject("C", &staging);
        child->transform().SetParent(&parent->transform());
        parent->SetActive(parentActive);
        child->SetActive(childActive);
        parentProbe = &AddProbe(*parent, journal, "P");
        childProbe = &AddProbe(*child, journal, "C");
        world.ActivateScene(staging);
    }
};

struct LifecycleCase {
    const char* name;
    bool parentActive;
    bool childActive;
    std::function<void(Family&)> act;
    // The whole journal since the family was built, or since the last clear inside act. An extra
    // entry fails the case just as a missing one does.
    Journal expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, HooksRunInOrder) {
    const LifecycleCase& c = GetParam();
    Family f(c.parentActive, c.childActive);
    c.act(f);
    EXPECT_EQ(f.journal, c.expected);
}

const LifecycleCase kCases[] = {
    {"ActiveFamilyIsCreatedParentFirstThenStartsBeforeFirstUpdate",
     true,
     true,
     [](Family& f) { f.world.Step(test::kFrame); },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start", "P.Update", "C.Update",
      "P.LateUpdate", "C.LateUpdate"}},
    {"InactiveChildIsNotCreatedUntilActivated",
     true,
     false,
     [](Family& f) {
         f.world.Step(test::kFrame);
         // The parent's first frame is dropped here, so its Start doesn't appear in the expected
         // list; only its Update and LateUpdate do.
         f.journal.clear();
         f.child->SetActive(true);
         f.world.Step(test::kFrame);
     },
     {"C.Awake", "C.OnEnable", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
    {"DeactivatingParentDisablesChildAndReactivatingEnablesWithoutSecondAwakeOrStart",
     true,
     true,
     [](Family& f) {
         f.world.Step(test::kFrame);
         f.journal.clear();
         f.parent->SetActive(false);
         // A frame with the parent off adds nothing to the journal: neither probe gets Update or
         // LateUpdate.
         f.world.Step(test::kFrame);
         f.parent->SetActive(true);
     },
     {"P.OnDisable", "C.OnDisable", "P.OnEnable", "C.OnEnable"}},
    {"ChildInactiveSelfStaysSilentWhenParentToggles",
     true,
     false,
     [](Family& f) {
         // The child's own flag is off, so it doesn't even get Awake, whatever the parent does. No
         // frame is stepped, hence no Start either.
         f.parent->SetActive(false);
         f.parent->SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "P.OnDisable", "P.OnEnable"}},
    {"InactiveParentHidesActiveChildUntilParentActivates",
     false,
     true,
     [](Family& f) {
         f.world.Step(test::kFrame);
         // Activation alone gives Awake and OnEnable to both, parent first. Start would need
         // another frame, and none follows.
         f.parent->SetActive(true);
     },
     {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}},
    {"ComponentEnabledLaterStartsBeforeItsFirstUpdate",
     true,
     true,
     [](Family& f) {
         f.journal.clear();
         // Disabled before its first frame, the child hasn't had Start yet. The frame below starts
         // and updates the parent alone, and the clear after it drops those entries.
         f.childProbe->SetEnabled(false);
         f.world.Step(test::kFrame);
         f.journal.clear();
         f.childProbe->SetEnabled(true);
         f.world.Step(test::kFrame);
     },
     {"C.OnEnable", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
    {"DestroyRunsDisableThenDestroyAtEndOfFrame",
     true,
     true,
     [](Family& f) {
         f.world.Step(test::kFrame);
         f.journal.clear();
         f.world.Destroy(f.parent);
         // Separates what Destroy does at once from what the frame does. The hooks all come after
         // this mark, and there is no Update: a marked object sits out its last frame.
         f.journal.push_back("-- marked");
         f.world.Step(test::kFrame);
     },
     {"-- marked", "P.OnDisable", "P.OnDestroy", "C.OnDisable", "C.OnDestroy"}},
    {"DestroyNowOfOneComponentLeavesTheRest",
     true,
     true,
     [](Family& f) {
         f.world.Step(test::kFrame);
         f.journal.clear();
         f.world.DestroyNow(f.childProbe);
         f.world.Step(test::kFrame);
     },
     {"C.OnDisable", "C.OnDestroy", "P.Update", "P.LateUpdate"}},
};

// Each case's name becomes the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, LifecycleOrder, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lifecycle, DestroyedObjectReadsEmptyAtOnceAndIsGoneAfterTheFrame) {
    World world;
    Journal journal;
    SceneObject& o = world.CreateObject("Crate");
    test::Probe& probe = AddProbe(o, journal, "X");
    eng::Ref<SceneObject> ref(o);
    eng::Ref<test::Probe> probeRef(probe);
    const int before = world.objectCount();

    world.Destroy(&o);
    EXPECT_FALSE(ref);
    // A reference to a component empties together with the object that carries it.
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(world.objectCount(), before);  // memory kept until the frame ends
    world.Step(test::kFrame);
    EXPECT_EQ(world.objectCount(), before - 1);
    // The frame that removes the object doesn't update it first.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "X.Update"), 0);
}

TEST(Lifecycle, TimedDestroyWaitsScaledTime) {
    World world;
    SceneObject& o = world.CreateObject("Shell");
    eng::Ref<SceneObject> ref(o);
    world.Destroy(&o, 1.0f);
    // Set after the Destroy call and still honoured, so the delay is measured in scaled time as it
    // passes, not fixed when the call is made.
    world.clock().SetTimeScale(0.5f);
    // Two real seconds are 120 frames here. After 119 about 0.99 scaled seconds have gone by, and
    // the next frame completes the one second.
    StepFrames(world, 119);
    EXPECT_TRUE(ref) << "one scaled second is two real seconds at half speed";
    StepFrames(world, 1);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, ComponentThatDestroysItsOwnObjectInUpdateIsSafe) {
    struct SelfDestruct : eng::Component {
        void Update() override {
            world().DestroyNow(&object());
            name = object().name;  // the memory is still ours until the end of the frame
        }
        std::string name;
    };
    World world;
    SceneObject& o = world.CreateObject("Bomb");
    o.AddComponent<SelfDestruct>();
    // The first frame destroys the object in the middle of its own Update; the further frames
    // check that the world carries on without it.
    StepFrames(world, 3);
    EXPECT_EQ(world.objectCount(), 0);
}

TEST(Lifecycle, ErrorInAHookIsOneLogLineAndTheFrameGoesOn) {
    struct Faulty : eng::Component {
        // Left empty on purpose: using it in Update raises the error the world has to catch and
        // log.
        eng::Ref<SceneObject> target;
        void Update() override { target->name = "x"; }
    };
    World world;
    Journal journal;
    world.CreateObject("Broken").AddComponent<Faulty>();
    // Created after the broken object, so its Update in the same frame shows that the error didn't
    // end the frame.
    SceneObject& other = world.CreateObject("Fine");
    AddProbe(other, journal, "F");
    eng::LogCapture log;
    world.Step(test::kFrame);
    EXPECT_EQ(log.Count("Error in"), 1);
    EXPECT_TRUE(log.Contains("'Broken'"));
    EXPECT_NE(std::find(journal.begin(), journal.end(), "F.Update"), journal.end());
}

TEST(Lifecycle, KeptObjectsSurviveSceneUnload) {
    World world;
    eng::Scene& level = world.CreateScene("Level");
    world.ActivateScene(level);
    SceneObject& keeper = world.CreateObject("Keeper", &level);
    SceneObject& local = world.CreateObject("Local", &level);
    keeper.KeepAcrossScenes();
    eng::Ref<SceneObject> keeperRef(keeper), localRef(local);
    world.UnloadScene(level);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(localRef);
    // A kept object moves to the persistent scene, which is why unloading its former scene doesn't
    // take it along.
    EXPECT_EQ(keeper.scene(), &world.persistentScene());
}

struct Registry : eng::Component {
    // Shared by every world in the process, so a test that sets it must reset it before it ends.
    static inline eng::Ref<Registry> I;
    void Awake() override {
        // A reference to a destroyed object reads as empty, so a new instance can take over once
        // the old one is gone.
        if (I) {
            world().Destroy(&object());
            // Returns before claiming the slot; otherwise the duplicate would replace the first
            // and be kept across scenes.
            return;
        }
        I = this;
        object().KeepAcrossScenes();
    }
};

TEST(Lifecycle, FirstRegistryWinsAndTheDuplicateDestroysItsOwnObject) {
    World world;
    SceneObject& first = world.CreateObject("First");
    first.AddComponent<Registry>();
    SceneObject& second = world.CreateObject("Second");
    second.AddComponent<Registry>();
    eng::Ref<SceneObject> secondRef(second);
    world.Step(test::kFrame);
    EXPECT_EQ(&Registry::I->object(), &first);
    EXPECT_FALSE(secondRef);
    Registry::I.Reset();
}

}  // namespace

// The world calls only the frame hooks a type declares, found from the type when the component
// is made: whichever way it was made, a declared hook must still run, in coming-alive order.
struct Hooks : eng::Component {
    // Null until the test's label helper sets it. Note uses it unchecked, so each component must
    // be labelled before the first step.
    Journal* journal = nullptr;
    std::string label;
    void Note(const char* hook) { journal->push_back(label + "." + hook); }
};
struct UpdateOnly : Hooks {
    void Update() override { Note("Update"); }
};
struct LateOnly : Hooks {
    void LateUpdate() override { Note("LateUpdate"); }
};
struct InheritsUpdate : UpdateOnly {};  // declares nothing itself
struct Neither : Hooks {
    void Start() override { Note("Start"); }
};

TEST(Lifecycle, DeclaredFrameHooksRunHoweverTheComponentWasMade) {
    eng::ComponentRegistry registry;
    registry.Add<LateOnly>("LateOnly");
    World world;
    Journal journal;
    auto label = [&](eng::Component& c, const char* name) {
        // The cast is valid only because each type passed in derives from Hooks.
        auto& hooks = static_cast<Hooks&>(c);
        hooks.journal = &journal;
        hooks.label = name;
    };
    SceneObject& o = world.CreateObject("O");
    label(o.AddComponent<InheritsUpdate>(), "inherits");
    // Made by name and handed over as a base component, so its type isn't known at compile time
    // here, yet its LateUpdate must still be found.
    label(o.AddComponent(registry.Create("LateOnly")), "registry");
    label(o.AddComponent<Neither>(), "neither");
    label(o.AddComponent(std::make_unique<UpdateOnly>()), "handed");
    label(o.AddComponent<UpdateOnly>(), "update");
    StepFrames(world, 1);
    // Phases come before components: Start for all, then Update in the order added, then
    // LateUpdate. That puts "registry" last although it was added second.
    EXPECT_EQ(journal, (Journal{"neither.Start", "inherits.Update", "handed.Update", "update.Update",
                                "registry.LateUpdate"}));
}
