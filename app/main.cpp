#include <CLI/CLI.hpp>
#include <iostream>

#include "app/commands.h"
#include "app/prefs_command.h"
#include "app/window_run.h"
#include "engine/core/log.h"
#include "engine/platform/data_dir.h"

int main(int argc, char** argv) {
    CLI::App cli{"fps: a first-person shooter for phones, here on the desktop"};
    app::GameOptions game;
    game.contentRoot = app::DefaultContentRoot();
    std::string dataDir = eng::DefaultDataDirectory().string();
    bool headless = false;
    std::string checkDir;
    std::string dumpScene;
    std::string screenshot;
    eng::WindowOptions window;

    cli.add_flag("--headless", headless, "run the frame loop without a window or sound device");
    cli.add_option("--scene", game.scene, "scene to start in")->capture_default_str();
    cli.add_option("--frames", game.frames, "frames to run (headless), at 60 per second")
        ->capture_default_str();
    cli.add_option("--seed", game.seed, "seed for every random draw")->capture_default_str();
    auto* dataDirOption =
        cli.add_option("--data-dir", dataDir, "where progress is kept")->capture_default_str();
    cli.add_option("--content", game.contentRoot, "content folder")->capture_default_str();
    auto* check = cli.add_option("--check-content", checkDir, "check every scene and template, then exit")
                      ->expected(0, 1);
    auto* dump =
        cli.add_option("--dump-scene", dumpScene, "print a loaded scene with every field, then exit");
    std::string bakeScene;
    auto* bake =
        cli.add_option("--bake-navmesh", bakeScene,
                       "write the navigation mesh of SCENE (default: every scene) beside it, then exit")
            ->expected(0, 1)
            ->type_name("[SCENE]");
    cli.add_option("--screenshot", screenshot, "write frame FRAME of the window to FILE (PNG), then exit")
        ->type_name("FILE@FRAME");
    bool verbose = false;
    cli.add_flag("--verbose", verbose,
                 "also print the game's trace lines (every hit, ad notice and timer tick)");
    std::string quality;
    cli.add_option("--quality", quality, "low | medium | high: how the world is drawn, for this run only")
        ->check(CLI::IsMember({"low", "medium", "high"}));
    std::string safeArea;
    cli.add_option("--safe-area", safeArea, "LEFT,TOP,RIGHT,BOTTOM pixels kept clear, as a notch would be");
    cli.add_flag("--stats", window.stats, "print draw calls, triangles and CPU frame times once a second");
    app::PlayOptions play;
    cli.add_flag("--autoplay", play.autoplay, "a bot plays the chosen mission and prints what happens");
    cli.add_option("--mode", play.mode, "with --autoplay: the game mode to play");
    cli.add_option("--level", play.level, "with --autoplay: the mission of the mode to play");
    cli.add_option("--waves", play.waves,
                   "with --autoplay in the wave mode: waves to survive before it stops")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cli.add_option("--time-limit", play.timeLimit, "with --autoplay: seconds of play before the bot gives up")
        ->capture_default_str();
    std::string record;
    std::string replay;
    cli.add_option("--record", record, "write every frame's input to FILE, to replay the run later")
        ->type_name("FILE");
    cli.add_option("--replay", replay, "re-run a recorded FILE headless and print its events")
        ->type_name("FILE");

    std::vector<std::string> prefsArgs;
    auto* prefs =
        cli.add_subcommand("prefs", "inspect or change stored progress: dump | get KEY | set KEY VALUE");
    prefs->add_option("args", prefsArgs, "dump | get KEY | set KEY VALUE");
    prefs->fallthrough();

    CLI11_PARSE(cli, argc, argv);
    eng::SetConsoleShowsDebug(verbose);

    if (*prefs) {
        // A running game keeps its own copy of the progress and would write over the change.
        std::optional<eng::DataFolderLock> lock;
        if (!prefsArgs.empty() && prefsArgs[0] == "set" && !(lock = eng::DataFolderLock::Take(dataDir))) {
            std::cerr << "a game is running on " << dataDir
                      << "; quit it before changing its progress; nothing was stored\n";
            return 1;
        }
        auto store = eng::PreferenceStore::Open(dataDir);
        return app::RunPrefsCommand(*store, prefsArgs, std::cout, std::cerr);
    }
    if (check->count() > 0)
        return app::CheckContentCommand(checkDir.empty() ? game.contentRoot
                                                         : std::filesystem::path(checkDir));
    if (dump->count() > 0) return app::DumpSceneCommand(game.contentRoot, dumpScene);
    if (bake->count() > 0) return app::BakeNavMeshCommand(game.contentRoot, bakeScene);

    play.record = record;
    play.replay = replay;
    // The bot and replays keep their progress in memory unless a folder is named: they must not
    // spend a player's cash.
    if ((play.autoplay || !replay.empty()) && dataDirOption->count() == 0)
        game.dataDir.reset();
    else
        game.dataDir = dataDir;
    if (!replay.empty()) return app::RunHeadless(game, play);
    if (!screenshot.empty()) {
        std::string error;
        window.screenshot = eng::ParseScreenshotRequest(screenshot, error);
        if (!window.screenshot) {
            std::cerr << "--screenshot: " << error << '\n';
            return 2;
        }
        if (headless) {
            std::cerr << "--screenshot: a headless run draws nothing; drop --headless\n";
            return 2;
        }
    }
    game.quality = eng::ParseQualityPreset(quality);
    if (!safeArea.empty()) {
        std::string error;
        window.safeArea = eng::ParseSafeArea(safeArea, error);
        if (!window.safeArea) {
            std::cerr << "--safe-area: " << error << '\n';
            return 2;
        }
    }
    if (!headless) return app::RunWindow(game, window, play);
    return app::RunHeadless(game, play);
}
