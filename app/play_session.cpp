#include "app/play_session.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/state_digest.h"
#include "game/mission/tdm_time_handler_script.h"
#include "game/progress/pref_keys.h"
#include "game/session/loading_script.h"

namespace app {

std::optional<InputRecord> LoadReplay(const std::filesystem::path& file,
                                      const std::filesystem::path& contentRoot, std::ostream& err) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        err << "fps: --replay " << file.string() << ": cannot be read\n";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<InputRecord> record = InputRecord::Read(text, error);
    if (!record) {
        err << "fps: --replay " << file.string() << ": refused, " << error << '\n';
        return std::nullopt;
    }
    // A recording holds only input and frame steps, so on other content the same input would play
    // out as a different run. The hash sits inside the record, which is why this check follows the
    // parsing.
    if (record->contentHash != HashContent(contentRoot)) {
        err << "fps: --replay " << file.string() << ": refused, it was recorded with other content than "
            << contentRoot.string() << '\n';
        return std::nullopt;
    }
    return record;
}

PlaySession::PlaySession(eng::Runtime& runtime, const PlayOptions& options, const InputRecord* replay,
                         const std::filesystem::path& contentRoot, std::uint64_t seed, std::ostream& out,
                         std::ostream& err)
    : runtime_(runtime),
      options_(options),
      replay_(replay),
      out_(out),
      err_(err),
      events_(runtime.world(), runtime.prefs(), [this](const std::string& line) {
          out_ << line << '\n' << std::flush;
      }) {
    if (!options_.record.empty()) {
        record_.seed = seed;
        record_.contentHash = HashContent(contentRoot);
        record_.processor = std::string(ThisProcessor());
    }
}

void PlaySession::Prepare(const std::string& scene) {
    eng::PreferenceStore& prefs = runtime_.prefs();
    // A replay wins over autoplay: with both set, no bot is built and the stored choices come from
    // the recording.
    if (replay_ != nullptr) {
        replay_->RestorePrefs(prefs);
        runtime_.input().AddSource<ReplaySource>(*replay_);
    } else if (options_.autoplay) {
        // A player who accepted the privacy dialog (keeping the first start's settings) and chose
        // this mission in the menus.
        if (prefs.GetInt(game::keys::VeryFirstTimeEntery.name, 0) == 0) {
            if (!prefs.GetFloat(game::keys::Music.name)) prefs.SetFloat(game::keys::Music.name, 1.0f);
            if (!prefs.GetFloat(game::keys::PlayerMoveSpeed.name))
                prefs.SetFloat(game::keys::PlayerMoveSpeed.name, 10.0f);
        }
        // Set only after the test above has read it; the other order would skip the first start's
        // settings on a fresh store.
        prefs.SetInt(game::keys::VeryFirstTimeEntery.name, 1);
        if (options_.mode) prefs.SetInt(game::keys::SelectedMode.name, *options_.mode);
        if (options_.level) {
            prefs.SetInt(game::keys::SelectedLevel.name, *options_.level);
            const int unlocked = prefs.GetInt(game::keys::UnlockLevels.name, 0);
            // Raises the unlocked level but never lowers it: with 5 unlocked, choosing 2 keeps 5,
            // while with 0 unlocked, choosing 3 stores 3.
            prefs.SetInt(game::keys::UnlockLevels.name, std::max(unlocked, *options_.level));
        }
        auto& input = runtime_.input().AddSource<eng::ScriptedInput>();
        bot_ = std::make_unique<AutoplayBot>(runtime_.world(), input,
                                             prefs.GetFloat(game::keys::PlayerMoveSpeed.name, 10.0f));
    }
    if (!options_.record.empty()) {
        record_.scene = scene;
        record_.skipsMenu = options_.autoplay;
        // The snapshot is taken after the branches above have written their choices, so a replay
        // of this record starts from the same store as this run.
        record_.prefs = prefs.All();
        recorder_ = &runtime_.input().AddSource<RecordingSource>();  // last: it sees every source
    }
}

// Doesn't advance anything itself; AfterFrame moves frames_ on. With 3 recorded frames, counts 0,
// 1 and 2 give their steps and 3 gives none.
std::optional<double> PlaySession::NextDelta(double live) const {
    if (replay_ == nullptr) return live;
    if (frames_ >= static_cast<std::int64_t>(replay_->frames.size())) return std::nullopt;
    return replay_->frames[static_cast<std::size_t>(frames_)].delta;
}

bool PlaySession::AfterFrame(double delta) {
    ++frames_;
    // The bot has no fingers for the menus: once the main menu is up, it starts the chosen
    // mission the way the menu's Play does.
    const bool skipMenu = bot_ != nullptr || (replay_ != nullptr && replay_->skipsMenu);
    if (skipMenu && !missionAsked_ && game::LoadingScript::I) {
        const eng::Scene* active = runtime_.world().activeScene();
        if (active != nullptr && active->name() == game::LoadingScript::I->MainMenuScene) {
            game::LoadingScript::I->LoadGamePlaySceneScene();
            missionAsked_ = true;
        }
    }
    if (recorder_ != nullptr) {
        std::optional<std::uint64_t> state;
        if (frames_ % kFramesPerDigest == 0) state = StateDigest(runtime_.world());
        record_.AddFrame(delta, recorder_->last(), state);
    }
    if (replay_ != nullptr) CompareWithRecording();
    if (events_.Observe()) over_ = true;
    // The endless wave mode has no result to wait for: the bot has done its part once it has
    // lived through the waves it was asked to.
    if (bot_ != nullptr && !over_ && SurvivedTheWaves()) {
        survived_ = true;
        over_ = true;
    }
    if (bot_ != nullptr && !over_) {
        bot_->Think();
        if (frames_ > static_cast<std::int64_t>(options_.timeLimit * 60.0)) {
            timedOut_ = true;
            over_ = true;
        }
    }
    return over_;
}

void PlaySession::CompareWithRecording() {
    const auto& frames = replay_->frames;
    if (departedAt_ || frames_ > static_cast<std::int64_t>(frames.size())) return;
    const std::optional<std::uint64_t>& recorded = frames[static_cast<std::size_t>(frames_ - 1)].state;
    if (!recorded) return;
    if (*recorded == StateDigest(runtime_.world())) {
        lastAgreed_ = frames_;
        return;
    }
    departedAt_ = frames_;
    err_ << "replay: the world departs from its recording between frames " << lastAgreed_ + 1 << " and "
         << frames_ << " (recorded on "
         << (replay_->processor.empty() ? std::string("an unnamed processor") : replay_->processor)
         << ", replayed on " << ThisProcessor() << "); what follows is not what was recorded\n";
}

bool PlaySession::SurvivedTheWaves() const {
    if (events_.wavesCleared() < options_.waves || events_.failed()) return false;
    // The timed mode ends with a result when its clock runs out: the bot plays on until then.
    return runtime_.world().FindObjectOfType<game::TDMTimeHandlerScript>() == nullptr;
}

int PlaySession::Finish() {
    if (!options_.record.empty()) {
        std::ofstream file(options_.record, std::ios::binary | std::ios::trunc);
        file << record_.Write();
        if (!file) {
            err_ << "fps: --record " << options_.record.string() << ": cannot be written\n";
            return kPlayStopped;
        }
    }
    if (departedAt_) return kPlayStopped;
    if (bot_ == nullptr) return kPlayOk;
    if (!over_) {
        err_ << "autoplay: stopped after " << frames_ << " frames, before the run had a result\n";
        return kPlayStopped;
    }
    if (timedOut_) {
        err_ << "autoplay: no result after " << options_.timeLimit << " s of play; the bot gave up\n";
        return kPlayStopped;
    }
    if (survived_) return kPlayOk;
    if (!events_.completed()) {
        err_ << "autoplay: the mission failed\n";
        return kPlayStopped;
    }
    return kPlayOk;
}

}  // namespace app
