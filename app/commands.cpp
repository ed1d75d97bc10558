#include "app/commands.h"

#include <algorithm>
#include <iostream>

#include "engine/content/content_checker.h"
#include "engine/content/scene_dump.h"
#include "engine/content/sprite_files.h"
#include "engine/core/file_source.h"
#include "engine/core/log.h"
#include "engine/input/control_settings.h"
#include "engine/runtime/nav_mesh_baking.h"
#include "engine/runtime/runtime.h"
#include "game/registry.h"

namespace app {

void RegisterComponents() {
    eng::RegisterEngineComponents(eng::ComponentRegistry::Global());
    game::RegisterGameComponents(eng::ComponentRegistry::Global());
}

std::filesystem::path DefaultContentRoot() {
    // A checkout runs from its own content; an installed game finds it beside the working directory.
    const std::filesystem::path built = FPS_DEFAULT_CONTENT_DIR;
    return std::filesystem::is_directory(built) ? built : std::filesystem::path("content");
}

namespace {
// A scene the run moved on to may have failed after a good start; its lines are above.
bool AnySceneFailed(eng::Runtime& runtime) {
    const int failed = runtime.scenes().failedLoads();
    if (failed > 0) eng::LogError("fps: " + std::to_string(failed) + " scene load(s) failed during the run");
    return failed > 0;
}
}  // namespace

int RunHeadless(const GameOptions& options, const PlayOptions& play) {
    RegisterComponents();
    GameOptions game = options;
    std::optional<InputRecord> replay;
    if (!play.replay.empty()) {
        replay = LoadReplay(play.replay, game.contentRoot, std::cerr);
        if (!replay) return kPlayRefused;
        game.seed = replay->seed;
        game.scene = replay->scene;
    }
    eng::Runtime runtime(eng::RuntimeOptions{game.contentRoot, game.dataDir, game.seed});
    if (!play.active()) {
        if (!runtime.scenes().Load(game.scene, eng::Scenes::LoadMode::Single)) return 1;
        // The exit dialog's yes ends the run early, as it closes the window.
        std::int64_t frames = 0;
        for (; frames < game.frames && !runtime.application().quitRequested(); ++frames) runtime.Step();
        eng::LogInfo("fps: ran " + std::to_string(frames) + " frames of \"" + game.scene + "\"");
        return AnySceneFailed(runtime) ? 1 : 0;
    }
    PlaySession session(runtime, play, replay ? &*replay : nullptr, game.contentRoot, game.seed, std::cout,
                        std::cerr);
    session.Prepare(game.scene);
    if (!runtime.scenes().Load(game.scene, eng::Scenes::LoadMode::Single)) return 1;
    // A recording with nobody playing runs as long as a plain headless run.
    const bool bounded = !play.autoplay && !replay;
    for (std::int64_t i = 0; !bounded || i < game.frames; ++i) {
        const std::optional<double> delta = session.NextDelta(eng::Runtime::kFixedFrame);
        if (!delta) break;
        runtime.Step(*delta);
        if (session.AfterFrame(*delta) || runtime.application().quitRequested()) break;
    }
    const int code = session.Finish();
    return code == 0 && AnySceneFailed(runtime) ? 1 : code;
}

int CheckContentCommand(const std::filesystem::path& contentRoot) {
    RegisterComponents();
    auto errors = eng::CheckContent(contentRoot, eng::ComponentRegistry::Global());
    // The build's settings (keys, ad units, addresses), when the folder has them.
    const std::filesystem::path services = eng::ServiceSettingsFile(contentRoot);
    if (eng::KindOfFile(services) != eng::FileKind::None) {
        std::vector<std::string> problems;
        eng::LoadServiceSettings(services, problems);
        for (std::string& p : problems)
            errors.push_back(eng::ContentError{services.string(), 0, "", std::move(p)});
    }
    // The controls, with every icon they name among the content's sprites.
    if (eng::KindOfFile(eng::ControlSettingsFile(contentRoot)) != eng::FileKind::None) {
        const eng::ControlSettings controls = eng::ControlSettings::Load(contentRoot, errors);
        std::vector<eng::ContentError> unused;
        const std::vector<eng::SpriteShape> sprites = eng::LoadSpriteShapes(contentRoot, unused);
        for (const eng::ControlSettings::Button& b : controls.touch.buttons)
            if (!b.icon.empty() && std::none_of(sprites.begin(), sprites.end(),
                                                [&](const eng::SpriteShape& s) { return s.name == b.icon; }))
                errors.push_back(
                    {eng::ControlSettingsFile(contentRoot).generic_string(), 0, "touch.buttons",
                     "the icon \"" + b.icon + "\" of \"" + b.button + "\" is not a sprite under sprites/"});
    }
    for (const eng::ContentError& e : errors) std::cout << e.ToString() << '\n';
    if (!errors.empty()) return 1;
    std::cout << "content is clean: " << contentRoot.string() << '\n';
    return 0;
}

int DumpSceneCommand(const std::filesystem::path& contentRoot, const std::string& scene) {
    RegisterComponents();
    eng::Runtime runtime(eng::RuntimeOptions{contentRoot, std::nullopt, 1, true, true});
    if (!runtime.scenes().Load(scene, eng::Scenes::LoadMode::Single)) return 1;
    const eng::Scene* loaded = runtime.world().FindScene(scene);
    if (loaded == nullptr) return 1;
    // Objects that keep themselves across scene loads leave the scene as they are created, so
    // the kept set is shown beside it.
    std::cout << "[\n"
              << eng::DumpScene(runtime.world(), *loaded) << ",\n"
              << eng::DumpScene(runtime.world(), runtime.world().persistentScene()) << "\n]\n";
    return 0;
}

int BakeNavMeshCommand(const std::filesystem::path& contentRoot, const std::string& scene) {
    RegisterComponents();
    const std::vector<std::string> scenes = scene.empty() ? eng::SceneNames(contentRoot) : std::vector{scene};
    int failed = 0;
    for (const std::string& name : scenes) {
        std::string message;
        const eng::BakeResult result = eng::BakeSceneNavMesh(contentRoot, name, message);
        // Without a name, scenes with nothing to walk on (menus) are passed over quietly.
        if (result == eng::BakeResult::NothingWalkable && scene.empty()) continue;
        (result == eng::BakeResult::Baked ? std::cout : std::cerr) << message << '\n';
        if (result != eng::BakeResult::Baked) ++failed;
    }
    return failed == 0 ? 0 : 1;
}

}  // namespace app
