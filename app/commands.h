#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/play_session.h"
#include "engine/render/render_quality.h"

namespace app {

struct GameOptions {
    std::filesystem::path contentRoot;
    std::optional<std::filesystem::path> dataDir;  // none: progress kept in memory
    std::string scene = "Splash";
    std::int64_t frames = 600;
    std::uint64_t seed = 1;
    std::optional<eng::QualityPreset> quality;  // `--quality`: over the stored preset, for this run
};

// Runs the game headless for a number of fixed frames, or, with play options, until the bot's
// run or the replay is over. Returns the exit code.
int RunHeadless(const GameOptions& options, const PlayOptions& play = {});

// `fps --check-content [DIR]`: one line per problem, exit 1 if there is any.
int CheckContentCommand(const std::filesystem::path& contentRoot);

// `fps --dump-scene NAME`: the loaded scene with every field, as JSON.
int DumpSceneCommand(const std::filesystem::path& contentRoot, const std::string& scene);
// Bakes the navigation mesh of one scene, or of every scene with something walkable, into the
// content folder beside it. Exit code 1 when a named scene could not be baked.
int BakeNavMeshCommand(const std::filesystem::path& contentRoot, const std::string& scene);

std::filesystem::path DefaultContentRoot();

// Every engine and game component by its content name, before any content is read.
void RegisterComponents();

}  // namespace app
