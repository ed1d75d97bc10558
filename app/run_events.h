#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/world.h"
#include "engine/storage/preference_store.h"

namespace app {

// Watches a run from outside, as a spectator would, and says what happened: the objective, each
// kill, each wave wiped out in the modes without missions, bullet time starting and ending, the
// result, its reward and the stored progress after.
// Autoplay, record and replay print the same lines, so two runs compare line by line.
class RunEvents {
  public:
    using Sink = std::function<void(const std::string&)>;
    RunEvents(eng::World& world, eng::PreferenceStore& prefs, Sink sink)
        : world_(world), prefs_(prefs), sink_(std::move(sink)) {}

    // Once after each frame. True once a result dialog is open: the run is over.
    bool Observe();
    bool completed() const { return completed_; }
    bool failed() const { return resultSeen_ && !completed_; }
    int wavesCleared() const { return wavesSeen_; }

  private:
    void Say(const std::string& what);

    eng::World& world_;
    eng::PreferenceStore& prefs_;
    Sink sink_;
    bool objectiveSeen_ = false;
    bool bulletTime_ = false;
    bool resultSeen_ = false;
    bool dialogSeen_ = false;
    bool completed_ = false;
    std::vector<eng::Ref<eng::Component>> dead_;  // enemies already reported
    int kills_ = 0;
    int wavesSeen_ = 0;
    int killsBeforeWave_ = 0;
};

}  // namespace app
