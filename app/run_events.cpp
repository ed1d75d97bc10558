#include "app/run_events.h"

#include <algorithm>

#include "engine/math/rounding.h"
#include "engine/ui/text.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/game_play_script.h"
#include "game/mission/ui_holder_script.h"
#include "game/opponents/bullet_script.h"
#include "game/opponents/enemy.h"
#include "game/player/playercontroller.h"
#include "game/player/rage_mode_script.h"
#include "game/player/slowmobullet.h"

namespace app {

namespace {

bool Shown(const eng::Ref<eng::SceneObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

void RunEvents::Say(const std::string& what) {
    sink_("frame " + std::to_string(world_.clock().frameCount()) + ": " + what);
}

RunEvents::RunEvents(eng::World& world, eng::PreferenceStore& prefs, Sink sink)
    : world_(world), prefs_(prefs), sink_(std::move(sink)) {
    game::VictimHit.Add(this, &RunEvents::OnHit);
}

RunEvents::~RunEvents() {
    game::VictimHit.Remove(this, &RunEvents::OnHit);
}

// The hits come in the middle of a frame, some before the bullet knows its shooter: they are
// said once the frame is over.
void RunEvents::OnHit(const game::bulletinfo& hit, eng::Component& victim, game::HitOutcome) {
    const auto* player = dynamic_cast<const game::playercontroller*>(&victim);
    if (player == nullptr || &player->world() != &world_) return;
    hits_.push_back(Hit{hit.damage, hit.HitingOBJ, Culprit(hit.HitingOBJ.get(), *player), player->hitpoints});
}

// An enemy's bullet names its shooter; the player's own body is a fall.
std::string RunEvents::Culprit(const eng::SceneObject* source, const eng::Component& player) const {
    if (source == nullptr) return "something unseen";
    if (source == &player.object()) return "a fall";
    return source->name;
}

bool RunEvents::Observe() {
    const game::GamePlayScript* controller = game::GamePlayScript::I.get();
    const game::UIHolderScript* ui = game::UIHolderScript::I.get();
    if (controller == nullptr) return false;

    if (!objectiveSeen_ && Shown(controller->ObjectiveDialogue)) {
        objectiveSeen_ = true;
        const std::string text =
            controller->ObjectiveDialogueText ? controller->ObjectiveDialogueText->text : "";
        Say("objective: " + text);
    }
    for (const Hit& hit : hits_) {
        // A bullet learns its shooter as it is fired, which may be after it hit.
        const auto* bullet = hit.source ? hit.source->GetComponent<game::BulletScript>() : nullptr;
        const std::string by = bullet == nullptr ? hit.culprit
                               : bullet->Shooter ? bullet->Shooter->name
                                                 : "a stray bullet";
        Say("hurt: " + std::to_string(eng::RoundToInt(hit.damage)) + " by " + by + ", health " +
            std::to_string(eng::RoundToInt(hit.healthAfter)));
    }
    hits_.clear();
    std::erase_if(dead_, [](const eng::Ref<eng::Component>& e) { return !e; });
    for (game::Enemy* enemy : world_.ObjectsOfType<game::Enemy>(true)) {
        if (!enemy->IsDead || std::find(dead_.begin(), dead_.end(), enemy) != dead_.end()) continue;
        dead_.emplace_back(enemy);
        ++kills_;
        std::string line = "kill " + std::to_string(kills_) + ": " + enemy->object().Path();
        if (controller->IsModeContainsLevel())
            line += " (" + std::to_string(std::max(controller->EnemiesTokill, 0)) + " to go)";
        Say(line);
    }
    if (const game::EnemyWaveSystemScript* waves = game::EnemyWaveSystemScript::I.get()) {
        while (wavesSeen_ < waves->WavesCleared()) {
            ++wavesSeen_;
            Say("wave " + std::to_string(wavesSeen_) +
                " cleared: " + std::to_string(kills_ - killsBeforeWave_) + " enemies");
            killsBeforeWave_ = kills_;
        }
    }
    if (!rageOffered_) {
        for (const game::RageMode_Script* rage : world_.ObjectsOfType<game::RageMode_Script>()) {
            if (!rage->Ready()) continue;
            rageOffered_ = true;
            Say("rage ready");
        }
    }
    if (game::slowmobullet::lstbult != bulletTime_) {
        bulletTime_ = game::slowmobullet::lstbult;
        Say(bulletTime_ ? "bullet time starts" : "bullet time ends");
    }
    if (!resultSeen_ && controller->result() != game::RunResult::None) {
        resultSeen_ = true;
        completed_ = controller->result() == game::RunResult::Complete;
        const std::string why = game::Describe(controller->failReason());
        Say(std::string("result: ") + (completed_ ? "complete" : "failed") + (why.empty() ? "" : ": " + why));
    }
    const bool dialog =
        ui != nullptr && (Shown(ui->MissionCompleteDialogue) || Shown(ui->MissionFailedDialogue));
    if (dialog && !dialogSeen_) {
        dialogSeen_ = true;
        Say("reward: " + std::to_string(controller->TotalReward));
        const std::string progress = "level " + std::to_string(prefs_.GetInt("SelectedLevel", 0)) +
                                     ", unlocked " + std::to_string(prefs_.GetInt("UnlockLevels", 0)) +
                                     ", cash " + std::to_string(prefs_.GetInt("Cash", 0));
        const int failed = prefs_.FailedWrites();
        Say(failed == 0
                ? "stored: " + progress
                : "stored: NOT SAVED (" + std::to_string(failed) + (failed == 1 ? " write" : " writes") +
                      " failed); this session only: " + progress);
    }
    return dialogSeen_;
}

}  // namespace app
