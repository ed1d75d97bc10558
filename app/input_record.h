#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/input_source.h"
#include "engine/storage/preference_store.h"

namespace app {

// One run's input as a small text file: what it started from (seed, content hash, stored
// progress, first scene) and, per frame, the real step and the controls that changed. A final
// checksum line lets a replay refuse a cut or edited file instead of playing something else.
//
//   fps-record 1
//   seed 7
//   content 1f3a...            (hash of every file under the content folder)
//   scene Splash
//   processor x86_64           (what the recording ran on)
//   skip-menu                  (autoplay: the main menu hands over to the stored mission at once)
//   pref int Cash 0            (one line per stored key)
//   frames
//   0.016666666666666666 Fire1=1,0 Mouse X=0,-0.25     (a control: name=held,axis)
//   =                                                   (same step, nothing changed)
//   = -Fire1                                            (let go)
//   = #5e2b...                 (the world's state digest after the frame, when recorded)
//   end 1234 9c1e...           (frame count, checksum of every line above)
struct InputRecord {
    using Controls = std::map<std::string, eng::InputSample::Value, std::less<>>;
    // One control set to a value, or let go (no value).
    struct Change {
        std::string name;
        std::optional<eng::InputSample::Value> value;
    };
    // Kept as the file keeps it, what changed since the frame before (the first: since nothing was
    // held), so a record takes memory in step with its file, however many controls it holds.
    struct Frame {
        double delta = 0;  // s of real time
        std::vector<Change> changes;
        std::optional<std::uint64_t> state;  // StateDigest after the frame
    };

    std::uint64_t seed = 0;
    std::uint64_t contentHash = 0;
    std::string scene;
    std::string processor;   // empty in records from before processors were named
    bool skipsMenu = false;  // the run went from the main menu straight into the stored mission (autoplay)
    std::vector<eng::PrefEntry> prefs;
    std::vector<Frame> frames;

    // Whole-file text, checksum included.
    std::string Write() const;
    // body (every line up to the end line) with its end line appended.
    static std::string Seal(std::string body, std::size_t frameCount);
    // Nullopt with the reason in error for anything that is not a whole, unchanged record.
    static std::optional<InputRecord> Read(const std::string& text, std::string& error);

    // Adds a frame whose controls are exactly held, and the world's state after it.
    void AddFrame(double delta, const Controls& held, std::optional<std::uint64_t> state = std::nullopt);
    // Puts the stored progress the run started from into store.
    void RestorePrefs(eng::PreferenceStore& store) const;

  private:
    Controls held_;  // at the end of the last frame
};

// 64-bit FNV-1a over every regular file under root: relative path and bytes, in path order.
std::uint64_t HashContent(const std::filesystem::path& root);

// The last input source: copies what every source before it published this frame.
class RecordingSource : public eng::InputSource {
  public:
    void Publish(eng::InputSample& sample) override;
    const InputRecord::Controls& last() const { return last_; }

  private:
    InputRecord::Controls last_;
};

// Plays a record's controls back, one frame per Publish.
class ReplaySource : public eng::InputSource {
  public:
    explicit ReplaySource(const InputRecord& record) : record_(record) {}
    void Publish(eng::InputSample& sample) override;

  private:
    const InputRecord& record_;
    InputRecord::Controls held_;
    std::size_t next_ = 0;
};

}  // namespace app
