#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/scenes.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

// Small components with a field of every kind, registered under the names content files use, and
// a world with the scene service over one of the fixture content trees.
namespace test {

enum class Behaviour { Idle, Patrol, Attack };
inline std::span<const std::string_view> EnumNames(Behaviour) {
    static constexpr std::string_view kNames[] = {"Idle", "Patrol", "Attack"};
    return kNames;
}

// Hook lines "<Marker id>.<Hook>" go here when a test sets it.
inline std::vector<std::string>* g_journal = nullptr;

class Marker : public eng::Component {
  public:
    int id = 0;

    void Fields(eng::FieldList& f) override { f("id", id); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }

  private:
    void Note(const char* hook) {
        if (g_journal != nullptr) g_journal->push_back(std::to_string(id) + "." + hook);
    }
};

struct Level {
    int EnemiesTokill = 0;
    float TimeLimit = 0;
    eng::Ref<eng::SceneObject> SpawnPoint;

    void Fields(eng::FieldList& f) {
        f("EnemiesTokill", EnemiesTokill);
        f("TimeLimit", TimeLimit);
        f("SpawnPoint", SpawnPoint);
    }
};

struct Mode {
    std::string name;
    std::vector<Level> levels;

    void Fields(eng::FieldList& f) {
        f("name", name);
        f("levels", levels);
    }
};

class Catalogue : public eng::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    eng::Vec2 size{0};
    eng::Vec3 offset{0};
    eng::Vec4 tint{0};
    eng::Quat turn{1, 0, 0, 0};
    Behaviour behaviour = Behaviour::Idle;
    eng::Ref<eng::SceneObject> target;
    eng::Ref<eng::Transform> anchor;
    eng::Ref<Marker> marker;
    eng::Ref<eng::SceneObject> model;
    std::vector<int> numbers;
    std::vector<Mode> modes;

    // What Awake found, to show fields and references are in place before any hook runs.
    bool awoken = false;
    int countAtAwake = -1;
    bool targetAtAwake = false;

    void Fields(eng::FieldList& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed).Min(0).Unit("m/s");
        f("label", label);
        f("size", size);
        f("offset", offset);
        f("tint", tint);
        f("turn", turn);
        f("behaviour", behaviour);
        f("target", target);
        f("anchor", anchor);
        f("marker", marker);
        f("model", model);
        f("numbers", numbers);
        f("modes", modes);
    }
    void Awake() override {
        awoken = true;
        countAtAwake = count;
        targetAtAwake = static_cast<bool>(target);
    }
};

inline void RegisterContentTestComponents() {
    auto& registry = eng::ComponentRegistry::Global();
    registry.Add<Marker>("Marker");
    registry.Add<Catalogue>("Catalogue");
}

inline std::filesystem::path Fixture(const std::string& name) {
    return std::filesystem::path("tests/engine/content/fixtures") / name;
}

struct ContentWorld {
    explicit ContentWorld(const std::string& fixture) {
        RegisterContentTestComponents();
        eng::LogCapture quiet;  // fixtures ship no settings file: the one line about it is expected
        scenes = std::make_unique<eng::Scenes>(world, Fixture(fixture));
    }

    eng::World world;
    std::unique_ptr<eng::Scenes> scenes;
};

}  // namespace test
