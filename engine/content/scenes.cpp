#include "engine/content/scenes.h"

#include <algorithm>
#include <chrono>

#include "engine/core/file_source.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// Reading and parsing, then preparing what the content names, is most of a load; building in one
// frame takes the rest.
constexpr float kReadingShare = 0.45f;
// Together the shares reach 0.9, and Complete sets the final 1.0. Without prepare hooks the bar
// goes from 0.45 straight to 1.0.
constexpr float kPreparingShare = 0.45f;

// Keeps the highest value when several threads report out of order. A failed exchange reloads
// current, so the loop ends once another thread has stored something at least as high.
void RaiseTo(std::atomic<float>& progress, float value) {
    float current = progress.load();
    while (value > current && !progress.compare_exchange_weak(current, value)) {
    }
}

// Logs the refusal; a name from storage or the network must not reach outside content/scenes.
bool Refused(std::string_view name) {
    if (ValidSceneName(name)) return false;
    LogError("Scene name \"" + std::string(name) +
             "\" refused: a scene name is a plain name, without '/', '\\' or \"..\"");
    return true;
}

// Reads every file of the scene, then lets each prepare hook make its assets ready.
void ReadAndPrepare(FileSet& files, std::string_view sceneName, const std::vector<Scenes::PrepareHook>& hooks,
                    std::atomic<float>* progress) {
    const auto raise = [progress](float value) {
        if (progress != nullptr) RaiseTo(*progress, value);
    };
    try {
        files.ReadSceneAndTemplates(sceneName, [&](int done, int known) {
            // With 3 of 4 files read this gives 0.3375. Should known grow faster than done, the
            // lower result is ignored by RaiseTo and the bar stays put.
            raise(kReadingShare * static_cast<float>(done) / static_cast<float>(known));
        });
    } catch (const std::exception&) {
        // Whatever wasn't read is read again on the main thread, which reports it.
    }
    // Two hooks get 0.225 each: the second starts at 0.675 and stands at 0.7875 when half done.
    // The empty case avoids dividing by zero.
    const float share = hooks.empty() ? 0.0f : kPreparingShare / static_cast<float>(hooks.size());
    for (size_t i = 0; i < hooks.size(); ++i) {
        const float start = kReadingShare + share * static_cast<float>(i);
        // Each hook has its own try block, so one that throws doesn't keep the later ones from
        // running.
        try {
            hooks[i](files, [&](float fraction) { raise(start + share * std::clamp(fraction, 0.0f, 1.0f)); });
        } catch (const std::exception& e) {
            LogError("Scene \"" + std::string(sceneName) + "\": preparing its assets failed: " + e.what() +
                     "; they are made when first used");
        }
    }
}

void LogAll(const std::vector<ContentError>& errors) {
    for (const ContentError& e : errors) LogError(e.ToString());
}

ProjectSettings LoadSettings(const std::filesystem::path& contentRoot) {
    std::vector<ContentError> errors;
    ProjectSettings settings = ProjectSettings::Load(contentRoot, errors);
    LogAll(errors);
    return settings;
}

}  // namespace

SceneLoad::SceneLoad(std::string sceneName, Scenes::LoadMode mode, std::int64_t requestFrame)
    : sceneName_(std::move(sceneName)),
      mode_(mode),
      requestFrame_(requestFrame),
      progress_(std::make_shared<std::atomic<float>>(0.0f)) {}

// Members are initialised in the order the class declares them: settings_ reads the contentRoot_
// member because the parameter has been moved from, and loader_ is given settings_. Reordering the
// declarations would break this.
Scenes::Scenes(World& world, std::filesystem::path contentRoot, const ComponentRegistry& registry)
    : world_(world),
      contentRoot_(std::move(contentRoot)),
      settings_(LoadSettings(contentRoot_)),
      loader_(world, registry, settings_) {
    // The system and both services hold pointers into this object, so it must stay alive while the
    // world runs frames or looks them up.
    world_.AddSystem(FramePhase::Loads, [this](World&) { FinishReadyLoads(); });
    world_.SetService<Scenes>(this);
    world_.SetService<ProjectSettings>(&settings_);
}

// The world may already be gone (it is torn down first, with the objects that use services); the
// pending loads' reading threads are waited for here.
Scenes::~Scenes() = default;

bool Scenes::Exists(std::string_view sceneName) const {
    return ValidSceneName(sceneName) &&
           KindOfFile(FileSet(contentRoot_).ScenePath(sceneName)) == FileKind::File;
}

bool Scenes::Load(std::string_view sceneName, LoadMode mode) {
    if (Refused(sceneName)) {
        ++failedLoads_;
        return false;
    }
    FileSet files(contentRoot_);
    ReadAndPrepare(files, sceneName, prepareHooks_, nullptr);
    return Build(sceneName, mode, files);
}

// Objects are built before anything is unloaded, so a failed Single load leaves the current scenes
// in place. A single reported error fails the whole load, whatever roots came back.
bool Scenes::Build(std::string_view sceneName, LoadMode mode, FileSet& files) {
    std::vector<ContentError> errors;
    BuildSession session(files, errors);
    const std::vector<SceneObject*> roots = loader_.BuildScene(sceneName, session);
    if (!errors.empty()) {
        LogAll(errors);
        LogError("Scene \"" + std::string(sceneName) + "\" failed to load");
        ++failedLoads_;
        return false;
    }
    Install(sceneName, mode, roots);
    return true;
}

void Scenes::Install(std::string_view sceneName, LoadMode mode, const std::vector<SceneObject*>& roots) {
    if (mode == LoadMode::Single) world_.UnloadLoadedScenes();
    Scene& scene = world_.CreateScene(std::string(sceneName));
    for (SceneObject* root : roots) world_.MoveRootToScene(*root, scene);
    // Objects the new scene's Awake creates belong to it, and its clock starts before its hooks.
    if (mode == LoadMode::Single || world_.activeScene() == nullptr) world_.SetActiveScene(&scene);
    if (mode == LoadMode::Single) world_.clock().MarkSceneLoaded();
    // A hook must not call AddBuildHook, since growing the vector would invalidate this loop.
    for (auto& hook : buildHooks_) hook(scene);
    world_.ActivateScene(scene);
}

std::shared_ptr<SceneLoad> Scenes::LoadAsync(std::string_view sceneName, LoadMode mode) {
    std::shared_ptr<SceneLoad> load(new SceneLoad(std::string(sceneName), mode, world_.clock().frameCount()));
    // Queued before the name is checked, so a refused load also ends in Complete and its callback
    // runs in a later frame.
    pending_.push_back(load);
    if (Refused(sceneName)) {
        load->failed_ = true;
        ++failedLoads_;
        return load;
    }
    try {
        // The thread gets copies of the path, name and hooks, so it reads no member of Scenes, and
        // hooks added later don't affect this load. The async policy matters: a deferred future
        // would never report ready in FinishReadyLoads.
        load->files_ = std::async(std::launch::async, [root = contentRoot_, name = load->sceneName_,
                                                       progress = load->progress_, hooks = prepareHooks_] {
            auto files = std::make_unique<FileSet>(root);
            ReadAndPrepare(*files, name, hooks, progress.get());
            return files;
        });
    } catch (const std::system_error& e) {
        // files_ stays invalid here, which tells Complete to do the reading itself.
        LogWarning("Scene \"" + load->sceneName_ + "\": no thread to read on (" + e.what() +
                   "), reading when built");
    }
    return load;
}

void Scenes::FinishReadyLoads() {
    // In request order, so a Single load asked for before an Additive one can't unload it.
    while (!pending_.empty()) {
        SceneLoad& next = *pending_.front();
        // A load requested in frame 10 finishes in frame 11 at the earliest. Returning instead of
        // moving on means an unfinished load holds back those queued behind it.
        if (next.requestFrame_ >= world_.clock().frameCount()) return;
        if (next.files_.valid() && waitForReads_) next.files_.wait();
        if (next.files_.valid() && next.files_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return;
        // Taken out of the queue before Complete runs, because the callback may call LoadAsync and
        // change pending_. The local shared_ptr keeps the load alive meanwhile.
        const std::shared_ptr<SceneLoad> load = pending_.front();
        pending_.erase(pending_.begin());
        Complete(*load);
    }
}

void Scenes::Complete(SceneLoad& load) {
    if (!load.failed_) {
        std::unique_ptr<FileSet> files;
        if (load.files_.valid()) {
            files = load.files_.get();
        } else {
            files = std::make_unique<FileSet>(contentRoot_);
            ReadAndPrepare(*files, load.sceneName_, prepareHooks_, nullptr);
        }
        load.failed_ = !Build(load.sceneName_, load.mode_, *files);
    }
    // Set before the callback, so it sees isDone() as true and progress() at 1, after a failure
    // too.
    load.progress_->store(1.0f);
    load.done_ = true;
    if (!load.completed) return;
    // An exception from the callback stops here, so the loads still waiting in the queue can
    // finish.
    try {
        load.completed(load);
    } catch (const std::exception& e) {
        LogError("Scene \"" + load.sceneName_ + "\": error in the completed callback: " + e.what());
    }
}

SceneObject* Scenes::Template(std::string_view name) {
    FileSet files(contentRoot_);
    std::vector<ContentError> errors;
    BuildSession session(files, errors);
    const auto found = loader_.FindTemplate(name, ContentLoader::TemplateUse::Reference, session);
    if (found.root != nullptr) return found.root;
    LogAll(errors);
    // A template failure is logged but doesn't count towards failedLoads_.
    LogError("Template \"" + std::string(name) + "\" failed to load" +
             (found.problem.empty() ? "" : ": " + found.problem));
    return nullptr;
}

}  // namespace eng
