#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "app/autoplay_bot.h"
#include "app/input_record.h"
#include "app/run_events.h"
#include "engine/runtime/runtime.h"

namespace app {

struct PlayOptions {
    bool autoplay = false;
    std::optional<int> mode;       // stored as the chosen mode before the run
    std::optional<int> level;      // stored as the chosen mission
    std::filesystem::path record;  // empty: nothing recorded
    std::filesystem::path replay;  // empty: no replay
    double timeLimit = 600;        // s of play (frames at 1/60 s) before the bot gives up
    int waves = 3;                 // in a mode without missions: waves survived before the bot stops

    bool active() const { return autoplay || !record.empty() || !replay.empty(); }
};

// Exit codes of play runs.
inline constexpr int kPlayOk = 0;
inline constexpr int kPlayStopped = 1;  // the mission failed, the player died, time ran out or a
                                        // replay left its recording
inline constexpr int kPlayRefused = 2;  // a replay file that can't be trusted

// Reads and checks a replay file against the content it is about to run on. Nullopt, with one
// line on err, when it is damaged or was recorded with other content.
std::optional<InputRecord> LoadReplay(const std::filesystem::path& file,
                                      const std::filesystem::path& contentRoot, std::ostream& err);

// One autoplay, recorded or replayed run over a runtime: sets up the store and the input
// sources before the first scene, watches every frame, and says how it ended.
class PlaySession {
  public:
    // replay must outlive the session; null when not replaying.
    PlaySession(eng::Runtime& runtime, const PlayOptions& options, const InputRecord* replay,
                const std::filesystem::path& contentRoot, std::uint64_t seed, std::ostream& out,
                std::ostream& err);

    // Before the first scene loads: stored choices (or the replay's store) and input sources.
    void Prepare(const std::string& scene);
    // The real step of the next frame: the recorded one when replaying; none once it has run out.
    std::optional<double> NextDelta(double live) const;
    // After each frame. True once the run is over.
    bool AfterFrame(double delta);
    // Writes the record (if any) and gives the exit code.
    int Finish();
    // The run reached its end (a result, the waves asked for, the time limit or the replay's end),
    // rather than being stopped from outside.
    bool over() const { return over_; }

  private:
    bool SurvivedTheWaves() const;
    // A replay checks each frame's world against the recorded digest and says where they part.
    void CompareWithRecording();

    eng::Runtime& runtime_;
    PlayOptions options_;
    const InputRecord* replay_;
    std::ostream& out_;
    std::ostream& err_;
    RunEvents events_;
    InputRecord record_;
    RecordingSource* recorder_ = nullptr;
    std::unique_ptr<AutoplayBot> bot_;
    std::int64_t frames_ = 0;
    bool over_ = false;
    bool timedOut_ = false;
    bool survived_ = false;  // lived through the waves asked for
    bool missionAsked_ = false;
    // A digest every quarter second keeps a record small; a replay that leaves it names the
    // quarter second it happened in.
    static constexpr std::int64_t kFramesPerDigest = 15;
    std::optional<std::int64_t> departedAt_;  // the first digested frame whose world differed
    std::int64_t lastAgreed_ = 0;
};

}  // namespace app
