// Spawn (a copy through the field lists, references re-linked) against making the same objects by
// hand. Target: a 50-object template under 50 µs in a release build.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/world.h"

namespace {

using eng::Ref;
using eng::SceneObject;
using eng::Transform;
using eng::Vec3;

class Body : public eng::Component {
  public:
    int health = 100;
    float speed = 3.5f;
    std::string label = "body";
    Vec3 offset{0, 1, 0};
    Ref<SceneObject> target;

    // Spawn copies a component through this list, so a member has to be named here to take part in
    // the measured copy.
    void Fields(eng::FieldList& f) override {
        f("health", health);
        f("speed", speed);
        f("label", label);
        f("offset", offset);
        f("target", target);
    }
};

class Link : public eng::Component {
  public:
    // Points across the tree to the root while body stays on the same object, so a copy has both
    // far and near references to re-link.
    Ref<Transform> anchor;
    Ref<Body> body;
    int team = 2;
    bool armed = true;
    float range = 25.0f;

    void Fields(eng::FieldList& f) override {
        f("anchor", anchor);
        f("body", body);
        f("team", team);
        f("armed", armed);
        f("range", range);
    }
};

constexpr int kBranches = 7;
constexpr int kLeavesPerBranch = 6;  // 1 root + 7 branches + 42 leaves = 50 objects

// Both benchmarks make this shape: every object has a Body aimed at its parent and a Link to the
// root's transform and its own Body.
void Equip(SceneObject& o, SceneObject& root, SceneObject* parent) {
    auto& body = o.AddComponent<Body>();
    body.target = parent;
    auto& link = o.AddComponent<Link>();
    link.anchor = &root.transform();
    // body was taken before Link was added, so this relies on a component keeping its address when
    // its object gains another.
    link.body = &body;
}

// parent and root are separate because a leaf aims its Body at its branch but anchors its Link to
// the top; for a branch both are the root.
SceneObject& MakeChild(eng::World& world, eng::Scene* scene, SceneObject& parent, SceneObject& root,
                       const std::string& name) {
    SceneObject& o = world.CreateObject(name, scene);
    o.transform().SetParent(&parent.transform(), false);
    o.transform().localPosition = Vec3(1, 0, 0);
    Equip(o, root, &parent);
    return o;
}

SceneObject& MakeTree(eng::World& world, eng::Scene* scene) {
    SceneObject& root = world.CreateObject("Squad", scene);
    Equip(root, root, nullptr);
    for (int b = 0; b < kBranches; ++b) {
        SceneObject& branch = MakeChild(world, scene, root, root, "Branch" + std::to_string(b));
        for (int l = 0; l < kLeavesPerBranch; ++l)
            MakeChild(world, scene, branch, root, "Leaf" + std::to_string(l));
    }
    return root;
}

// Takes each iteration's tree away untimed, so the world does not grow during the run. made must
// not be used after this call.
void Clear(benchmark::State& state, eng::World& world, SceneObject& made) {
    state.PauseTiming();
    world.DestroyNow(&made);
    world.Step(0.0);  // frees what was destroyed
    state.ResumeTiming();
}

void BM_SpawnTemplate50(benchmark::State& state) {
    // The library can call a benchmark function several times while it settles on an iteration
    // count, so these names may be added again with the same types.
    eng::ComponentRegistry::Global().Add<Body>("BenchBody");
    eng::ComponentRegistry::Global().Add<Link>("BenchLink");
    eng::World world;
    SceneObject& original = MakeTree(world, &world.templateScene());
    for (auto _ : state) {
        SceneObject& copy = eng::Spawn(original);
        benchmark::DoNotOptimize(&copy);
        Clear(state, world, copy);
    }
    // 1 + 7 * (1 + 6) = 50 for each iteration, so the rate printed counts objects, not trees.
    state.SetItemsProcessed(state.iterations() * (1 + kBranches * (1 + kLeavesPerBranch)));
}
BENCHMARK(BM_SpawnTemplate50)->Unit(benchmark::kMicrosecond);

void BM_RawCreate50(benchmark::State& state) {
    eng::World world;
    for (auto _ : state) {
        // Goes through the same helpers as the template, so the time here includes building the
        // name strings and adding 100 components, two for each object.
        SceneObject& made = MakeTree(world, nullptr);
        benchmark::DoNotOptimize(&made);
        Clear(state, world, made);
    }
    state.SetItemsProcessed(state.iterations() * (1 + kBranches * (1 + kLeavesPerBranch)));
}
BENCHMARK(BM_RawCreate50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
