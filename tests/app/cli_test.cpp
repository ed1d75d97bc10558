// The fps executable as support and CI use it: exit codes and the lines it prints.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A code of -1 means the process didn't exit by itself, for instance because a signal ended it, so
// a crash can't pass for the ordinary failure code 1.
struct Result {
    int code;
    std::string out;
};

Result Fps(const std::string& args) {
    const std::string command = std::string(FPS_COMMAND) + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

using test::TempDir;

TEST(Cli, TheShippedContentIsClean) {
    const Result r = Fps("--check-content " + std::string(FPS_SOURCE_DIR) + "/content");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(Cli, CheckContentPrintsOneLinePerProblemAndFails) {
    TempDir dir;
    fs::create_directories(dir.path() / "scenes");
    std::ofstream(dir.path() / "scenes" / "Bad.json") << R"({
  "objects": [
    { "name": "Prefs", "components": [ { "type": "PlayerPrefManager", "cash": "lots" } ] },
    { "name": "Ghost", "components": [ { "type": "NoSuchThing" } ] },
    { "name": "Ball", "components": [ { "type": "SphereCollider", "radius": -1 } ] }
  ]
})";
    const Result r = Fps("--check-content " + dir.path().string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Bad.json:3: Prefs.PlayerPrefManager.cash: expected int, found \"lots\""),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Bad.json:4: Ghost: unknown component type \"NoSuchThing\""), std::string::npos)
        << r.out;
    // Values the types allow but the engine can't use are caught before the game runs.
    EXPECT_NE(r.out.find("Bad.json:5: Ball.SphereCollider.radius: expected > 0, found -1"), std::string::npos)
        << r.out;
}

TEST(Cli, CheckContentNamesAMisspeltTextureAndABrokenPicture) {
    TempDir dir;
    fs::create_directories(dir.path() / "scenes");
    fs::create_directories(dir.path() / "textures");
    fs::copy_file(fs::path(FPS_SOURCE_DIR) / "content/textures/brick.png", dir.path() / "textures/brick.png");
    std::ofstream(dir.path() / "textures" / "torn.png") << "not a picture";
    std::ofstream(dir.path() / "textures" / "textures.json") << R"({"size": 128, "textures": [
{"name": "brick", "file": "brick.png", "metres": 4},
{"name": "torn", "file": "torn.png", "metres": 1}
]})";
    std::ofstream(dir.path() / "scenes" / "Yard.json") << R"({
  "objects": [
    { "name": "Wall", "components": [ { "type": "MeshRenderer", "texture": "brick" } ] },
    { "name": "Shed", "components": [ { "type": "MeshRenderer", "texture": "bricks" } ] }
  ]
})";
    const Result r = Fps("--check-content " + dir.path().string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(
        r.out.find("Yard.json:4: Shed.MeshRenderer.texture: expected one of the content's textures (brick), "
                   "found \"bricks\""),
        std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("textures/torn.png: cannot read the picture"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Wall"), std::string::npos) << r.out;
}

TEST(Cli, CheckContentChecksTheBuildSettingsWithoutQuotingThem) {
    TempDir dir;
    fs::create_directories(dir.path() / "settings");
    // In a raw string the \n of the tagline stays two characters, so the JSON is well formed and
    // the line break appears only once it is parsed.
    std::ofstream(dir.path() / "settings" / "services.json") << R"({
  "mediation": {"sdkKey": "secret-but-short", "interstitialId": "ABCDEF0123456789", "network": {"fillRate": 2}},
  "links": {"privacyPolicy": "file:///etc/passwd"},
  "houseAd": {"tagline": "two\nlines"}
})";
    const Result r = Fps("--check-content " + dir.path().string());
    EXPECT_EQ(r.code, 1);
    for (const char* field :
         {"mediation.sdkKey: expected 86 letters", "mediation.interstitialId: expected 16 lowercase",
          "mediation.network.fillRate: expected a number in 0..1", "links.privacyPolicy: expected an http",
          "houseAd.tagline: expected one line of at most 80 characters"})
        EXPECT_NE(r.out.find(field), std::string::npos) << field << "\n" << r.out;
    // For the link, just the path is searched for, so a message that quotes any stretch of the
    // address containing it fails too.
    for (const char* secret : {"secret-but-short", "ABCDEF0123456789", "/etc/passwd"})
        EXPECT_EQ(r.out.find(secret), std::string::npos) << secret;
}

TEST(Cli, CheckContentChecksTheControlsAndTheirIcons) {
    TempDir dir;
    fs::create_directories(dir.path() / "settings");
    std::ofstream(dir.path() / "settings" / "controls.json") << R"({
  "touchControls": {"buttons": ["Fire1"]},
  "keyboard": [{"key": "Space", "button": "Jupm"}],
  "touch": {"buttons": [{"button": "Fire1", "icon": "bullet", "corner": "bottomRight", "atMm": [11, 11]}]}
})";
    const Result r = Fps("--check-content " + dir.path().string());
    EXPECT_EQ(r.code, 1);
    for (const char* line :
         {"controls.json:1: keyboard: \"Jupm\" is not an axis or button",
          "controls.json: touch.buttons: the icon \"bullet\" of \"Fire1\" is not a sprite"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
}

TEST(Cli, PrefsToolSetsAndReadsTypedValues) {
    TempDir dir;
    const std::string data = "--data-dir " + dir.path().string();
    // Each call is a process of its own, so a value read back here has been through the data
    // directory and not merely through memory.
    EXPECT_EQ(Fps(data + " prefs set Cash 300").code, 0);
    EXPECT_EQ(Fps(data + " prefs set Music 0.5").code, 0);
    EXPECT_EQ(Fps(data + " prefs get Cash").out, "300\n");
    EXPECT_EQ(Fps(data + " prefs dump").out, "Cash\tint\t300\nMusic\tfloat\t0.5\n");
    EXPECT_EQ(Fps(data + " prefs set Cash 1.5").code, 1) << "Cash is an integer key";
    // A key that was never set is an error for the tool, not a default value.
    EXPECT_EQ(Fps(data + " prefs get Missing").code, 1);
}

TEST(Cli, HeadlessRunStartsTheSplashAndKeepsFirstRunProgress) {
    TempDir dir;
    const std::string data = "--data-dir " + dir.path().string();
    const Result run = Fps("--headless --frames 30 " + data);
    EXPECT_EQ(run.code, 0) << run.out;
    // A new data directory reads VeryFirstTimeEntery as 0, so PlayerPrefManager::Awake stores
    // kFirstRunSensitivity, which is 10. The second process then finds it on disk.
    EXPECT_EQ(Fps(data + " prefs get Player_MoveSpeed").out, "10\n");
    EXPECT_EQ(Fps("--headless --scene NoSuchScene " + data).code, 1);
}

// The game's trace lines (every hit, ad notice, timer tick) flood a terminal: only --verbose shows
// them; warnings and errors always print.
TEST(Cli, TraceLinesPrintOnlyWithVerbose) {
    TempDir dir;
    const std::string run = "--headless --frames 30 --data-dir " + dir.path().string();
    const Result quiet = Fps(run);
    ASSERT_EQ(quiet.code, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("Fallback Ads Loaded"), std::string::npos) << quiet.out;
    const Result verbose = Fps(run + " --verbose");
    EXPECT_NE(verbose.out.find("Fallback Ads Loaded"), std::string::npos) << verbose.out;
    const Result broken = Fps("--headless --scene NoSuchScene --data-dir " + dir.path().string());
    EXPECT_NE(broken.out.find("NoSuchScene"), std::string::npos) << "errors print without --verbose";
}

// A smoke run must catch broken content, also in a scene the game moves on to after a good one.
TEST(Cli, HeadlessRunFailsWhenASceneItLoadsIsBroken) {
    TempDir dir;
    // The test breaks a scene, so it works on a copy and leaves the source tree as it was.
    fs::copy(fs::path(FPS_SOURCE_DIR) / "content", dir.path() / "content", fs::copy_options::recursive);
    std::ofstream(dir.path() / "content" / "scenes" / "MainMenu.json", std::ios::trunc)
        << R"({"objects": [{"name": "Street", "components": [{"type": "MeshRendrer"}]}]})";
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    // A player past the privacy dialog, so the splash goes on to the main menu.
    ASSERT_EQ(Fps("prefs set VeryFirstTimeEntery 1" + data).code, 0);
    // Thirty frames have to be enough for the splash to hand over, because the broken scene is
    // only noticed when it loads.
    const Result run = Fps("--headless --frames 30 --content " + (dir.path() / "content").string() + data);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("MainMenu.json:1: Street: unknown component type \"MeshRendrer\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Scene \"MainMenu\" failed to load"), std::string::npos) << run.out;
}

// Whatever the path names, a replay that is not a readable file is one line and exit 2, never an
// abort (a folder), a run that never ends (a device) or one that blocks (a pipe nobody writes).
TEST(Cli, ReplayOfAPathThatIsNotAFileIsRefusedWithOneLine) {
    TempDir dir;
    const fs::path fifo = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(dir.path() / "folder");
    for (const fs::path& path :
         {dir.path() / "folder", dir.path() / "missing", fifo, fs::path("/dev/zero")}) {
        const Result r = Fps("--replay " + path.string());
        EXPECT_EQ(r.code, 2) << path << "\n" << r.out;
        EXPECT_EQ(r.out, "fps: --replay " + path.string() + ": cannot be read (not a readable file)\n")
            << path;
    }
}

// The checker reads the baked navigation meshes the way a load would and says which are damaged;
// a scene name that is a folder is a problem too, not a clean folder.
TEST(Cli, CheckContentReportsDamagedBakedMeshesAndScenesThatAreNoFiles) {
    const struct {
        const char* name;
        std::function<void(const fs::path& content)> damage;
        const char* line;
    } cases[] = {
        {"a flipped byte in a tile",
         [](const fs::path& content) {
             std::fstream f(content / "scenes" / "Yard.navmesh",
                            std::ios::binary | std::ios::in | std::ios::out);
             f.seekg(-40, std::ios::end);
             const char c = static_cast<char>(f.get() ^ 0x20);
             f.seekp(-40, std::ios::end);
             f.put(c);
         },
         "Yard.navmesh: baked navigation mesh is damaged ("},
        {"truncated",
         [](const fs::path& content) { fs::resize_file(content / "scenes" / "Yard.navmesh", 20); },
         "Yard.navmesh: baked navigation mesh is damaged ("},
        {"a scene that is a folder",
         [](const fs::path& content) { fs::create_directories(content / "scenes" / "Street.json"); },
         "Street.json: not a file, so it can't be loaded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path content = dir.path() / "content";
        fs::create_directories(content / "scenes");
        std::ofstream(content / "scenes" / "Yard.json") << R"({"objects": [
  {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [30, 1, 30]}]}
]})";
        ASSERT_EQ(Fps("--content " + content.string() + " --bake-navmesh Yard").code, 0);
        ASSERT_EQ(Fps("--check-content " + content.string()).code, 0) << "clean before the damage";
        c.damage(content);
        const Result r = Fps("--check-content " + content.string());
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.line), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("content is clean"), std::string::npos) << r.out;
    }
}

}  // namespace
