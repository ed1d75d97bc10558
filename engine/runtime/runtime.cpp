#include "engine/runtime/runtime.h"

#include "engine/animation/registry.h"
#include "engine/audio/registry.h"
#include "engine/core/log.h"
#include "engine/input/registry.h"
#include "engine/navigation/registry.h"
#include "engine/physics/registry.h"
#include "engine/render/registry.h"
#include "engine/runtime/scene_clips.h"
#include "engine/ui/registry.h"

namespace eng {

void RegisterEngineComponents(ComponentRegistry& registry) {
    RegisterAnimationComponents(registry);
    RegisterAudioComponents(registry);
    RegisterInputComponents(registry);
    RegisterNavigationComponents(registry);
    RegisterPhysicsComponents(registry);
    RegisterRenderComponents(registry);
    RegisterUiComponents(registry);
}

Runtime::Runtime(const RuntimeOptions& options) {
    RegisterEngineComponents(ComponentRegistry::Global());
    prefs_ = options.dataDir ? PreferenceStore::Open(*options.dataDir) : PreferenceStore::InMemory();
    world_ = std::make_unique<World>();
    world_->rng().Seed(options.seed);
    world_->SetService(prefs_.get());
    application_ = std::make_unique<Application>();
    world_->SetService(application_.get());
    application_->wentToBackground.Add(this, &Runtime::KeepProgress);

    std::vector<ContentError> controlProblems;
    input_ = std::make_unique<Input>(ControlSettings::Load(options.contentRoot, controlProblems));
    for (const ContentError& p : controlProblems) LogWarning(p.ToString());
    input_->Install(*world_);
    screen_ = std::make_unique<UiScreen>();
    screen_->Install(*world_);
    animation_ = std::make_unique<AnimationSystem>();
    animation_->Install(*world_);
    mixer_ = std::make_unique<Mixer>();
    mixer_->Install(*world_);
    std::optional<std::filesystem::path> clipCache;
    if (options.dataDir) clipCache = *options.dataDir / "clipcache";
    clips_ = std::make_unique<ClipLibrary>(options.contentRoot, clipCache);
    world_->SetService(clips_.get());
    damageIndicator_ = std::make_unique<RecordingDamageIndicator>();
    damageIndicator_->Install(*world_);
    scenes_ = std::make_unique<Scenes>(*world_, options.contentRoot);
    scenes_->SetWaitForReads(options.deterministicLoads);
    physics_ = std::make_unique<PhysicsWorld>(*world_, PhysicsSettingsFrom(scenes_->settings()));
    navigation_ = std::make_unique<NavigationService>();
    navigation_->Install(*world_);
    std::optional<std::filesystem::path> navCache;
    if (options.dataDir) navCache = *options.dataDir / "navcache";
    sceneNavigation_ =
        std::make_unique<SceneNavigation>(*world_, *navigation_, navCache, options.contentRoot);
    scenes_->AddBuildHook([this](Scene& scene) { sceneNavigation_->OnSceneBuilt(scene); });
    // Every clip a scene can play is made while it loads, never in the middle of a frame.
    scenes_->AddPrepareHook(
        [clips = clips_.get()](const FileSet& files, const std::function<void(float)>& progress) {
            clips->Prepare(ClipsNamedIn(files, *clips), [&](int done, int total) {
                progress(static_cast<float>(done) / static_cast<float>(total));
            });
        });

    std::vector<std::string> problems;
    ServiceSettings settings = LoadServiceSettings(ServiceSettingsFile(options.contentRoot), problems);
    for (const std::string& p : problems) LogWarning("settings/services.json: " + p);
    if (options.offline) settings.remoteSettingsUrl = settings.analyticsUploadUrl = "";
    services_ = Services::Local(std::move(settings), options.dataDir, options.deterministicLoads);
    services_->Install(*world_);
}

PhysicsSettings PhysicsSettingsFrom(const ProjectSettings& project) {
    PhysicsSettings physics;
    for (auto [a, b] : project.ignoredCollisions) physics.SetLayerCollision(a, b, false);
    physics.queriesHitTriggers = project.queriesHitTriggers;
    const int ignore = project.LayerIndex("Ignore Raycast");
    // Clears one bit of a full mask: a layer at index 2 gives 0xFFFFFFFB. A negative index means
    // the project has no such layer, and then the mask keeps all 32 bits, which also avoids
    // shifting by a negative amount.
    physics.defaultQueryMask = ignore >= 0 ? ~(1u << ignore) : ~0u;
    return physics;
}

void Runtime::KeepProgress() {
    prefs_->Sync();
}

Runtime::~Runtime() {
    // The objects go before the services they talk to.
    world_.reset();
}

}  // namespace eng
