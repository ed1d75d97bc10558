#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/content/project_settings.h"
#include "engine/core/component_registry.h"
#include "engine/core/world.h"

namespace eng {

class SceneLoad;

// The scene-loading service: scenes and templates from <contentRoot>/scenes and /templates.
// Main thread only, except the file reading of LoadAsync, which touches no world.
class Scenes {
  public:
    enum class LoadMode {
        Single,    // unload every loaded scene (the persistent set stays), the new one becomes active
        Additive,  // add the scene beside the others; the active scene stays
    };

    // Registers the Loads-phase system that finishes background loads, and itself and the
    // project settings it read as services.
    Scenes(World& world, std::filesystem::path contentRoot,
           const ComponentRegistry& registry = ComponentRegistry::Global());
    ~Scenes();
    Scenes(const Scenes&) = delete;
    Scenes& operator=(const Scenes&) = delete;

    // Builds the whole scene now, then runs its creation hooks. False on any problem: each is
    // logged as its line, then `Scene "<name>" failed to load`, and nothing of the scene is left.
    bool Load(std::string_view sceneName, LoadMode mode);
    // Reads and parses on a background thread; builds in the Loads phase of a later frame.
    std::shared_ptr<SceneLoad> LoadAsync(std::string_view sceneName, LoadMode mode);
    bool Exists(std::string_view sceneName) const;
    // Loads that failed so far (Load, LoadAsync and refused names alike): a headless run of
    // broken content fails by it, even when the broken scene is one the game moved on to.
    int failedLoads() const { return failedLoads_; }

    // A template root from templates/<name>.json, loaded on first use and kept, never alive:
    // copy it with Spawn. nullptr (with the problems logged) when it is missing or broken.
    SceneObject* Template(std::string_view name);
    // The name a template root was loaded under; "" for other objects.
    std::string_view TemplateNameOf(const SceneObject& object) const {
        return loader_.TemplateNameOf(object);
    }

    const ProjectSettings& settings() const { return settings_; }

    // Fixed-step runs (headless, tests, the bot) wait for the reading thread in the first frame a
    // load may finish, so the same run replays frame for frame; a windowed game keeps drawing
    // while the files are read.
    void SetWaitForReads(bool wait) { waitForReads_ = wait; }

    // Called with each scene once its objects are built and before anything in it is created,
    // for services that prepare from the scene's content (the navigation mesh from its geometry).
    void AddBuildHook(std::function<void(Scene&)> hook) { buildHooks_.push_back(std::move(hook)); }

    // Called once a load has read its files and before it builds anything, with those files, for
    // services that make ready what the content names (the clips), so no frame makes it later.
    // It runs on the load's reading thread (the caller's, for Load) and must touch no world;
    // progress(fraction of its work done, 0..1) moves the loading bar and may be called from any thread.
    using PrepareHook = std::function<void(const FileSet&, const std::function<void(float)>& progress)>;
    void AddPrepareHook(PrepareHook hook) { prepareHooks_.push_back(std::move(hook)); }

  private:
    bool Build(std::string_view sceneName, LoadMode mode, FileSet& files);
    void Install(std::string_view sceneName, LoadMode mode, const std::vector<SceneObject*>& roots);
    void FinishReadyLoads();
    void Complete(SceneLoad& load);

    World& world_;
    std::filesystem::path contentRoot_;
    ProjectSettings settings_;
    ContentLoader loader_;
    std::vector<std::shared_ptr<SceneLoad>> pending_;  // in request order
    std::vector<std::function<void(Scene&)>> buildHooks_;
    std::vector<PrepareHook> prepareHooks_;
    bool waitForReads_ = false;
    int failedLoads_ = 0;
};

// A scene load in progress. progress() rises from 0 to 1 and reaches 1 when the load is over.
class SceneLoad {
  public:
    float progress() const { return progress_->load(); }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }

    // Called once on the main thread when the load is over, in the frame the scene became live (or
    // failed); never inside LoadAsync. Check failed().
    std::function<void(SceneLoad&)> completed;

  private:
    friend class Scenes;
    SceneLoad(std::string sceneName, Scenes::LoadMode mode, std::int64_t requestFrame);

    std::string sceneName_;
    Scenes::LoadMode mode_;
    std::int64_t requestFrame_;
    // Shared with the reading thread, which may outlive this handle's owner by a moment.
    std::shared_ptr<std::atomic<float>> progress_;
    std::future<std::unique_ptr<FileSet>> files_;  // not valid for a refused name
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace eng
