// Writes starting inputs the content folder does not hold: `fuzz_seeds DIR` fills
// DIR/wav_fuzz with small sound files of every sample format, DIR/navmesh_fuzz with
// navigation caches of a few built meshes (one tile and several, with and without obstacles),
// DIR/replay_fuzz with two short recordings of the game itself (the bot's start of the first
// mission, and the first frames of a plain run) and DIR/analytics_file_fuzz with an event file as
// the event writer writes it, one event of every kind and variant.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/commands.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_file.h"
#include "engine/services/analytics.h"

namespace {

namespace fs = std::filesystem;

void Put(std::vector<unsigned char>& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

std::vector<unsigned char> Wav(std::uint16_t format, std::uint16_t channels, std::uint16_t bits) {
    std::vector<unsigned char> samples;
    for (int i = 0; i < 32 * channels; ++i)
        Put(samples, static_cast<std::uint32_t>(i * 2654435761u), bits / 8);
    std::vector<unsigned char> b;
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    Put(b, static_cast<std::uint32_t>(36 + samples.size()), 4);
    tag("WAVE");
    tag("fmt ");
    Put(b, 16, 4);
    Put(b, format, 2);
    Put(b, channels, 2);
    Put(b, 22050, 4);
    Put(b, 22050u * channels * bits / 8, 4);
    Put(b, static_cast<std::uint32_t>(channels * bits / 8), 2);
    Put(b, bits, 2);
    tag("data");
    Put(b, static_cast<std::uint32_t>(samples.size()), 4);
    b.insert(b.end(), samples.begin(), samples.end());
    return b;
}

void Write(const fs::path& file, const std::vector<unsigned char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Records real runs of the shipped content, so the seeds carry its content hash and get past
// the replay's content check.
bool WriteRecordings(const fs::path& dir) {
    fs::create_directories(dir);
    app::GameOptions game;
    game.contentRoot = FPS_CONTENT_DIR;
    game.seed = 7;
    app::PlayOptions bot;
    bot.autoplay = true;
    bot.mode = 0;
    bot.level = 1;
    bot.timeLimit = 5;  // the bot gives up (exit 1) after five seconds; the record is written anyway
    bot.record = dir / "autoplay-start.rec";
    app::RunHeadless(game, bot);
    game.frames = 90;
    app::PlayOptions plain;
    plain.record = dir / "plain-start.rec";
    app::RunHeadless(game, plain);
    return fs::exists(bot.record) && fs::exists(plain.record);
}

void WriteEvents(const fs::path& file) {
    using eng::AnalyticsEvent;
    std::vector<AnalyticsEvent> events = {AnalyticsEvent::Design("Selected_Env1_Mode0")};
    for (auto status :
         {eng::ProgressionStatus::Start, eng::ProgressionStatus::Complete, eng::ProgressionStatus::Fail}) {
        AnalyticsEvent e = AnalyticsEvent::Progression(status, "Mode0_Env1_Level_1");
        events.push_back(e);
        e.text2 = "12.5";
        e.score = 41;
        events.push_back(e);
    }
    for (auto flow : {eng::ResourceFlow::Source, eng::ResourceFlow::Sink})
        events.push_back(AnalyticsEvent::Resource(flow, "Coins", 250.5, "Weapon", "7"));
    for (auto action : {eng::AdAction::Clicked, eng::AdAction::Show, eng::AdAction::FailedShow,
                        eng::AdAction::RewardReceived})
        for (auto type : {eng::AdType::Banner, eng::AdType::Interstitial, eng::AdType::RewardedVideo})
            events.push_back(AnalyticsEvent::Ad(action, type, "mediation", "mainMenu"));
    events.push_back(AnalyticsEvent::Business("USD", 1200, "Shop Purchase", "7", "Sniper"));
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    for (const AnalyticsEvent& e : events) out << eng::ToJsonLine(e) << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    fs::create_directories(dir / "wav_fuzz");
    struct Format {
        std::uint16_t tag, channels, bits;
    };
    for (const Format f : {Format{1, 1, 8}, Format{1, 2, 16}, Format{1, 1, 24}, Format{3, 2, 32}})
        Write(dir / "wav_fuzz" /
                  ("seed-" + std::to_string(f.tag) + "-" + std::to_string(f.channels) + "-" +
                   std::to_string(f.bits) + ".wav"),
              Wav(f.tag, f.channels, f.bits));

    const fs::path nav = dir / "navmesh_fuzz";
    for (float side : {10.0f, 60.0f}) {
        for (bool obstacle : {false, true}) {
            eng::NavGeometry g;
            g.AddQuad(eng::Vec3(0.0f), eng::Vec2(side));
            if (obstacle) g.AddBox(eng::Vec3(0.0f, 1.0f, 0.0f), eng::Vec3(4.0f, 2.0f, 4.0f));
            if (eng::NavMesh::Build(g, eng::NavSettings{}, nav) == nullptr) return 1;
        }
    }

    fs::create_directories(dir / "analytics_file_fuzz");
    WriteEvents(dir / "analytics_file_fuzz" / "written.jsonl");
    return WriteRecordings(dir / "replay_fuzz") ? 0 : 1;
}
