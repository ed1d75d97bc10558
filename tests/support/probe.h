#pragma once

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace test {

// Records every hook it receives as "<label>.<Hook>" into a shared journal, so a test can compare
// the exact order the world ran things in.
class Probe : public eng::Component {
  public:
    std::vector<std::string>* journal = nullptr;
    std::string label;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* hook) {
        if (journal != nullptr) journal->push_back(label + "." + hook);
    }
};

inline Probe& AddProbe(eng::SceneObject& o, std::vector<std::string>& journal, std::string label) {
    auto probe = std::make_unique<Probe>();
    probe->journal = &journal;
    probe->label = std::move(label);
    return static_cast<Probe&>(o.AddComponent(std::move(probe)));
}

constexpr double kFrame = 1.0 / 60.0;

inline void StepFrames(eng::World& world, int frames, double dt = kFrame) {
    for (int i = 0; i < frames; ++i) world.Step(dt);
}

}  // namespace test
