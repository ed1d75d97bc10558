#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/animation/animation_system.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/content/scenes.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/navigation/navigation_service.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/storage/preference_store.h"
#include "engine/render/damage_indicator.h"
#include "engine/runtime/scene_navigation.h"
#include "engine/services/services.h"
#include "engine/ui/ui_screen.h"

namespace eng {

struct RuntimeOptions {
    std::filesystem::path contentRoot = "content";
    // Where progress is kept; none keeps it in memory (tests, throwaway runs).
    std::optional<std::filesystem::path> dataDir;
    std::uint64_t seed = 0;
    // Background scene loads finish in the frame after they were asked for, however long the
    // disk takes: what headless runs and tests need to replay exactly. The window turns it off.
    bool deterministicLoads = true;
    // Remote settings and the analytics upload stay on the device (tests, throwaway runs): the
    // fetch ends with the cache or the defaults and nothing is posted.
    bool offline = false;
};

// The engine assembled: the world with every service registered on it. The executable and the
// end-to-end tests both run the game through this, so they share one start-up path.
class Runtime {
  public:
    explicit Runtime(const RuntimeOptions& options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    World& world() { return *world_; }
    Scenes& scenes() { return *scenes_; }
    PreferenceStore& prefs() { return *prefs_; }
    Application& application() { return *application_; }
    Input& input() { return *input_; }
    UiScreen& screen() { return *screen_; }
    Mixer& mixer() { return *mixer_; }
    RecordingDamageIndicator& damageIndicator() { return *damageIndicator_; }
    PhysicsWorld& physics() { return *physics_; }
    NavigationService& navigation() { return *navigation_; }
    Services& services() { return *services_; }

    // Headless runs advance by a fixed step so every run with the same seed is the same run.
    static constexpr double kFixedFrame = 1.0 / 60.0;
    void Step(double realDelta = kFixedFrame) { world_->Step(realDelta); }

  private:
    // On the way to the background, where the platform may end the process.
    void KeepProgress();

    // Services first: they outlive the world's objects, which are destroyed with world_.
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<Application> application_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<UiScreen> screen_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<ClipLibrary> clips_;
    std::unique_ptr<RecordingDamageIndicator> damageIndicator_;  // the window puts its drawn one over it
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<NavigationService> navigation_;
    std::unique_ptr<SceneNavigation> sceneNavigation_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<World> world_;
};

// Every engine component by its content name.
void RegisterEngineComponents(ComponentRegistry& registry);

// The physics the project settings ask for: layer pairs that pass through each other, and the
// "Ignore Raycast" layer left out of queries by default.
PhysicsSettings PhysicsSettingsFrom(const ProjectSettings& project);

}  // namespace eng
