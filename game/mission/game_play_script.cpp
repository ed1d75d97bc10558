#include "game/mission/game_play_script.h"

#include <algorithm>
#include <string>

#include "engine/content/spawn.h"
#include "engine/core/field_types.h"
#include "engine/core/log.h"
#include "engine/core/single_instance.h"
#include "engine/core/world.h"
#include "game/mission/characters_holder_script.h"
#include "game/mission/enemy_wave_system_script.h"
#include "game/mission/mission_compete_script.h"
#include "game/mission/mission_failed_script.h"
#include "game/mission/reward.h"
#include "game/mission/start_cut_scene_camera_script.h"
#include "game/mission/ui_holder_script.h"
#include "game/monetization/ads_wrapper_script.h"
#include "game/monetization/on_rewarded_complete.h"
#include "game/opponents/civilians.h"
#include "game/opponents/civilians_spawner_script.h"
#include "game/opponents/enemy.h"
#include "game/opponents/look_at_chest_and_object_script.h"
#include "game/player/raycastfire.h"
#include "game/player/slowmobullet.h"
#include "game/progress/player_pref_manager.h"
#include "game/session/scene_links.h"
#include "game/session/sound_manager_script.h"

namespace game {

namespace {

// A failed level pays this flat amount, whatever was killed.
constexpr int kFailedLevelReward = 100;
// The base amount in modes without levels, the same for completion and failure.
constexpr int kOtherModeReward = 100;

// Stored cash and levels may hold anything a hand-edited file put there: sums saturate rather
// than wrap round into a negative balance.
int Plus(int a, int b) {
    // One operand is widened first, so the addition itself can't overflow: 2147483600 + 100 is
    // formed in full and then limited to 2147483647.
    return Saturated(static_cast<long long>(a) + b);
}

// Names a level in log messages: Where(1, 3) gives "modes[1].levels[3]".
std::string Where(int mode, int level) {
    return "modes[" + std::to_string(mode) + "].levels[" + std::to_string(level) + "]";
}

}  // namespace

void GamePlayScript::Awake() {
    if (!eng::ClaimFirstInstance(I, *this)) return;  // the first controller runs the mission
    ReportProblems();
    Subscribe(true);
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->SetBannerState(true);
}

void GamePlayScript::OnDestroy() {
    if (I == this) Subscribe(false);
}

void GamePlayScript::Subscribe(bool on) {
    LethalHitTaken.Subscribe(on, this, &GamePlayScript::OnLethalHit);
    Enemy::Died.Subscribe(on, this, &GamePlayScript::OnEnemyDied);
    game::Civilians::Died.Subscribe(on, this, &GamePlayScript::OnCivilianDied);
    slowmobullet::FlightLost.Subscribe(on, this, &GamePlayScript::OnBulletTimeLost);
    CiviliansSpawnerScript::TemplatesWanted.Subscribe(on, this, &GamePlayScript::GiveCivilianTemplates);
    OnRewardedComplete::DoubleCashEarned.Subscribe(on, this, &GamePlayScript::DoubleReward);
}

void GamePlayScript::Fields(eng::FieldList& f) {
    f("startCutSceneCameraScript", startCutSceneCameraScript);
    f("Env", Env).Required();
    f("TraficSystem", TraficSystem).Required();
    f("Civilians", Civilians);
    f("modes", modes);
    f("ObjectiveDialogue", ObjectiveDialogue).Required();
    f("ObjectiveDialogueText", ObjectiveDialogueText).Required();
    f("SelectedMode", SelectedMode);
    f("SelectedLevel", SelectedLevel);
    f("EnemiesTokill", EnemiesTokill);
    f("TotalKills", TotalKills);
    f("KillReward", KillReward);
    f("Bonus", Bonus);
    f("LevelCompleteReward", LevelCompleteReward);
    f("TotalReward", TotalReward);
    f.Message("CheckMissionComplate", this, &GamePlayScript::CheckMissionComplate);
    f.Message("DisableAllEnemies", this, &GamePlayScript::DisableAllEnemies);
    f.Message("DoubleReward", this, &GamePlayScript::DoubleReward);
}

void GamePlayScript::Validate(std::vector<std::string>& problems) const {
    if (modes.empty()) problems.push_back("modes: expected at least one mode, found none");
    // Each mode gets its index as a prefix, so a problem can be traced to its entry.
    for (size_t i = 0; i < modes.size(); ++i) modes[i].Validate("modes[" + std::to_string(i) + "]", problems);
}

// ---------------------------------------------------------------- set-up

void GamePlayScript::Start() {
    if (I != this) return;  // a later copy, about to go
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (prefs == nullptr) {
        eng::LogError(
            "GamePlayScript: no PlayerPrefManager (the Splash scene creates it); the mission can't start");
        return;
    }
    SelectedMode = prefs->SelectedMode();
    SelectedLevel = prefs->SelectedLevel();
    // This has to succeed before the load starts, because the completion callback indexes modes
    // and levels without checking again.
    if (!ChooseFromCatalogue()) return;
    SetActiveIfSet(Env, true);

    auto* scenes = world().GetService<eng::Scenes>();
    if (scenes == nullptr) {
        eng::LogError("GamePlayScript: no scene service; the player scene can't load");
        return;
    }
    const auto load = scenes->LoadAsync(kPlayerScene, eng::Scenes::LoadMode::Additive);
    // The load finishes after Start has returned, when the controller may be gone. The callback
    // therefore holds a reference it can test instead of a bare this.
    load->completed = [self = eng::Ref<GamePlayScript>(this)](eng::SceneLoad& done) {
        if (self) self->OnPlayerSceneLoaded(done);
    };
    if (SoundManagerScript::I) SoundManagerScript::I->PlayGamePlayMusic();
}

// The stored indexes outlive catalogue changes between versions: one past the end plays the
// nearest entry that exists, and the store keeps what it had.
bool GamePlayScript::ChooseFromCatalogue() {
    if (modes.empty()) {
        eng::LogError("GamePlayScript: the catalogue has no modes; there is nothing to play");
        return false;
    }
    // An invalid mode falls back to mode 0, unlike an invalid level, which is clamped.
    if (SelectedMode < 0 || SelectedMode >= static_cast<int>(modes.size())) {
        eng::LogWarning("GamePlayScript: stored SelectedMode " + std::to_string(SelectedMode) +
                        " is not one of the " + std::to_string(modes.size()) + " modes; playing mode 0");
        SelectedMode = 0;
    }
    const Modes& mode = modes[static_cast<size_t>(SelectedMode)];
    // Without levels SelectedLevel means nothing, so a stale value passes unchecked; CurrentLevel
    // returns null for such modes.
    if (!mode.ContainsLevels) return true;
    if (mode.levels.empty()) {
        eng::LogError("GamePlayScript: mode " + std::to_string(SelectedMode) + " has levels but lists none");
        return false;
    }
    const int last = static_cast<int>(mode.levels.size()) - 1;
    // With 5 levels, a stored 7 plays level 4 and a stored -2 plays level 0. Only the member
    // changes, not the store.
    if (SelectedLevel < 0 || SelectedLevel > last) {
        const int played = std::clamp(SelectedLevel, 0, last);
        eng::LogWarning("GamePlayScript: stored SelectedLevel " + std::to_string(SelectedLevel) +
                        " is not one of the " + std::to_string(last + 1) + " levels of mode " +
                        std::to_string(SelectedMode) + "; playing level " + std::to_string(played));
        SelectedLevel = played;
    }
    return true;
}

// Finishes the set-up once the player exists. The player is moved and a level's enemies are
// spawned before the rig is activated, so play doesn't begin in a half-built level.
void GamePlayScript::OnPlayerSceneLoaded(const eng::SceneLoad& load) {
    if (load.failed()) {
        eng::LogError(std::string("GamePlayScript: the player scene \"") + kPlayerScene +
                      "\" did not load; the mission can't start");
        return;
    }
    // The registry sets itself in its Awake in the player scene, so it can be looked up only after
    // the load.
    CharactersHolderScript* holder = CharactersHolderScript::I.get();
    if (holder == nullptr || !holder->Player) {
        eng::LogError(std::string("GamePlayScript: \"") + kPlayerScene +
                      "\" has no CharactersHolderScript with a Player");
        return;
    }
    Modes& mode = modes[static_cast<size_t>(SelectedMode)];
    holder->Player->transform().SetPosition(mode.EnableThisMode(SelectedLevel, EnemiesTokill));
    if (mode.ContainsLevels) {
        const Levels& level = mode.levels[static_cast<size_t>(SelectedLevel)];
        SpawnLevelEnemies(level);
        SetActiveIfSet(ObjectiveDialogue, true);
        if (ObjectiveDialogueText) ObjectiveDialogueText->text = level.ObjectiveText;
        StartCutScene();
    } else {
        // The mode's wave spawners take over from here.
        ActivatePlayer();
    }
    // Traffic starts in both kinds of mode; empty entries are skipped.
    for (const auto& traffic : TraficSystem) {
        if (!traffic) continue;
        eng::LogInfo(traffic->name);
        traffic->SetActive(true);
    }
}

// Pairs Enemies[i] with EnemiesSpawnPoints[i]. With 3 templates and 2 points, the third is logged
// and skipped while the first two still spawn.
void GamePlayScript::SpawnLevelEnemies(const Levels& level) {
    for (size_t i = 0; i < level.Enemies.size(); ++i) {
        const eng::Ref<eng::SceneObject>& original = level.Enemies[i];
        eng::Transform* point =
            i < level.EnemiesSpawnPoints.size() ? level.EnemiesSpawnPoints[i].get() : nullptr;
        if (!original || point == nullptr) {
            eng::LogError("GamePlayScript: " + Where(SelectedMode, SelectedLevel) + ".Enemies[" +
                          std::to_string(i) + "] has no template or no spawn point; not spawned");
            continue;
        }
        eng::SceneObject& copy = eng::Spawn(*original, point->position(), point->rotation());
        Enemy* enemy = copy.GetComponent<Enemy>();
        // The settings go onto the copy, so the template stays as it was for other spawns.
        if (enemy != nullptr) {
            enemy->behaviour = level.EnemyBehaviour;
            enemy->StopDistance = static_cast<float>(level.StopDistance);
            enemy->Target = level.TargetToReach;
        }
        if (auto* marksman = copy.GetComponent<LookAtChestAndObjectScript>()) {
            if (level.CanShoot) {
                marksman->Target = level.PlayerSpawnPoint;
                marksman->SetEnabled(true);
            } else {
                // Only the aiming component is removed, and only from this copy; the enemy itself
                // stays.
                world().DestroyNow(marksman);
            }
        }
        // Riding starts last, when behaviour, stop distance and target are already set.
        if (level.IsBiker && enemy != nullptr) enemy->StartRidding();
    }
}

void GamePlayScript::StartCutScene() {
    auto* camera = startCutSceneCameraScript
                       ? startCutSceneCameraScript->GetComponent<StartCutSceneCameraScript>()
                       : nullptr;
    if (camera == nullptr) {
        eng::LogError(
            "GamePlayScript: startCutSceneCameraScript has no StartCutSceneCameraScript; the player starts "
            "at once");
        ActivatePlayer();
        return;
    }
    camera->StartCamera();  // it hands the rig to the player when its flight ends
}

void GamePlayScript::ActivatePlayer() {
    // The rig is inactive until this call, which both the level path and the wave path reach.
    if (CharactersHolderScript::I) SetActiveIfSet(CharactersHolderScript::I->PlayerParent, true);
}

// ---------------------------------------------------------------- kills and results

// In a level mode every enemy's killing hit lowers the counter. The one that uses it up, and any
// civilian's, is a gun shot the bullet-time bullet carries on from the muzzle; the victim waits
// for it. A blow, or a gun with nowhere to fire it from, kills at once.
void GamePlayScript::OnLethalHit(LethalHit& lethal) {
    if (!IsModeContainsLevel()) return;
    const bool enemy = dynamic_cast<Enemy*>(&lethal.victim) != nullptr;
    if (!enemy && dynamic_cast<game::Civilians*>(&lethal.victim) == nullptr) return;
    if (enemy && --EnemiesTokill > 0) return;
    const bulletinfo& hit = lethal.hit;
    if (!IsGunShot(hit.kind) || !hit.HitingOBJ || !hit.struck) return;
    auto* gun = hit.HitingOBJ->GetComponent<raycastfire>();
    lethal.deferred = gun != nullptr && gun->SpawnSlowMotionBullet(*hit.struck);
}

void GamePlayScript::OnEnemyDied(Enemy&) {
    CheckMissionComplate();
}

// The failure runs on the civilian's own object, as every result runs on whoever caused it.
void GamePlayScript::OnCivilianDied(game::Civilians& civilian) {
    civilian.Run(MissionFailed(game::Civilians::kFailAfterDeath));
}

// A flight whose enemy went first still counts the kill, so the run always reaches its result.
void GamePlayScript::OnBulletTimeLost(bool carriedKill) {
    if (carriedKill) CheckMissionComplate();
}

void GamePlayScript::GiveCivilianTemplates(std::vector<eng::Ref<eng::SceneObject>>& templates) {
    templates = Civilians;
}

void GamePlayScript::CheckMissionComplate() {
    // In a level this only tests EnemiesTokill and doesn't lower it, so the kill has to be counted
    // before the call. In other modes the kill is counted here and passed to the wave system, and
    // nothing completes the mission.
    if (IsModeContainsLevel()) {
        // Further calls with the counter at 0 or below start further sequences; the claim check is
        // what stops them from paying again.
        if (EnemiesTokill <= 0) Run(MissionComplete());
        return;
    }
    ++TotalKills;
    if (EnemyWaveSystemScript::I) EnemyWaveSystemScript::I->OnEnemyDead();
}

eng::Sequence GamePlayScript::MissionComplete() {
    // The claim is taken before the wait and asked again after it. Nothing is shown or paid unless
    // it stands both times, which keeps a completion and a failure that overlap from both paying.
    ResultClaim claim(*this, result_, RunResult::Complete);
    if (!claim.held()) co_return;
    co_await eng::Wait(5.0f);
    if (!claim.Keep()) co_return;
    ShowBanner(true);
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->SetBannerState(false);
    if (UIHolderScript::I) UIHolderScript::I->DisablePlayerUI();
    if (IsModeContainsLevel()) {
        // The level path returns its total for storing here, while GiveOtherModeReward stores
        // TotalReward itself.
        TotalReward = GiveLevelCompleteReward();
    } else {
        DisableAllEnemies();
        GiveOtherModeReward();
    }
    Pay(TotalReward);
    // Advancing comes after the payment and changes only the stored level. SelectedLevel keeps the
    // level just played, so queries made by the result dialog still describe it.
    if (IsModeContainsLevel()) AdvanceLevel();
    // The dialog follows the banner by 2 seconds, so it opens about 7 seconds after the claim.
    if (UIHolderScript::I) Run(EnableObjectAfter(UIHolderScript::I->MissionCompleteDialogue, 2.0f));
}

// The caller chooses the delay before the banner; DieCameraScript passes 2 seconds. As in
// MissionComplete, the claim is checked on both sides of the wait.
eng::Sequence GamePlayScript::MissionFailed(float time) {
    ResultClaim claim(*this, result_, RunResult::Failed);
    if (!claim.held()) co_return;
    co_await eng::Wait(time);
    if (!claim.Keep()) co_return;
    ShowBanner(false);
    if (UIHolderScript::I) UIHolderScript::I->DisablePlayerUI();
    if (IsModeContainsLevel()) {
        // Kills and bonus are cleared so that the parts add up to the flat total: 0 + 0 + 100.
        KillReward = 0;
        Bonus = 0;
        LevelCompleteReward = kFailedLevelReward;
        TotalReward = kFailedLevelReward;
    } else {
        GiveOtherModeReward();  // the enemies stay active
    }
    Pay(TotalReward);
    if (UIHolderScript::I) Run(EnableObjectAfter(UIHolderScript::I->MissionFailedDialogue, 2.0f));
    if (AdsWrapperScript* ads = AdsWrapperScript::Get()) ads->SetBannerState(false);
}

// The reference is taken by value because the sequence outlives the call; a reference parameter
// could dangle after the wait.
eng::Sequence GamePlayScript::EnableObjectAfter(eng::Ref<eng::SceneObject> obj, float time) {
    co_await eng::Wait(time);
    SetActiveIfSet(obj, true);
}

void GamePlayScript::ShowBanner(bool complete) {
    // The objective dialog is hidden first, so it doesn't share the screen with the result. A
    // missing UIHolderScript costs only the visuals: the sound still plays and the callers still
    // pay.
    SetActiveIfSet(ObjectiveDialogue, false);
    if (UIHolderScript* ui = UIHolderScript::I.get()) {
        SetActiveIfSet(ui->PlayerCanvas, true);
        SetActiveIfSet(complete ? ui->MissionCompleteTag : ui->MissionFailedTag, true);
    } else {
        eng::LogError("GamePlayScript: no UIHolderScript in the scene; the result shows no banner or dialog");
    }
    if (SoundManagerScript* sound = SoundManagerScript::I.get())
        sound->PlaySoundOnce(complete ? sound->VictoryLogoSFX : sound->GameOverLogoSFX);
}

void GamePlayScript::Pay(int amount) {
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    if (prefs == nullptr) {
        eng::LogError("GamePlayScript: no PlayerPrefManager; " + std::to_string(amount) + " cash not paid");
        return;
    }
    prefs->SetCash(Plus(prefs->Cash(), amount));
    // Set only when cash really reached the store. Without a store it stays false, and
    // DoubleReward then refuses.
    resultPaid_ = true;
}

// After the last level of a mode neither key changes. One unlock counter serves every mode.
void GamePlayScript::AdvanceLevel() {
    PlayerPrefManager* prefs = PlayerPrefManager::I.get();
    // With 5 levels, finishing index 3 advances, since 4 is below 5, but finishing index 4 does
    // not.
    if (prefs == nullptr || SelectedLevel + 1 >= GetTotolLevels()) return;
    prefs->SetSelectedLevel(Plus(prefs->SelectedLevel(), 1));
    // The counter rises only when the new level passes it. Moving from 3 to 4 with 3 unlocked
    // raises it to 4, while replaying level 2 with 6 unlocked leaves it at 6.
    if (prefs->UnlockLevels() < prefs->SelectedLevel())
        prefs->SetUnlockLevels(Plus(prefs->UnlockLevels(), 1));
}

// ---------------------------------------------------------------- queries and rewards

const Modes* GamePlayScript::CurrentMode() const {
    // Returns null for an index outside the catalogue, so the queries built on it also work with
    // an empty catalogue or before Start has corrected the stored index.
    if (SelectedMode < 0 || SelectedMode >= static_cast<int>(modes.size())) return nullptr;
    return &modes[static_cast<size_t>(SelectedMode)];
}

const Levels* GamePlayScript::CurrentLevel() const {
    const Modes* mode = CurrentMode();
    // Null also covers modes without levels, where SelectedLevel may hold a leftover from another
    // mode.
    if (mode == nullptr || !mode->ContainsLevels) return nullptr;
    if (SelectedLevel < 0 || SelectedLevel >= static_cast<int>(mode->levels.size())) return nullptr;
    return &mode->levels[static_cast<size_t>(SelectedLevel)];
}

bool GamePlayScript::IsModeContainsLevel() const {
    const Modes* mode = CurrentMode();
    return mode != nullptr && mode->ContainsLevels;
}

eng::Transform* GamePlayScript::GetPlayerSpawnPoint() const {
    const Levels* level = CurrentLevel();
    return level == nullptr ? nullptr : level->PlayerSpawnPoint.get();
}

int GamePlayScript::GetTotolLevels() const {
    const Modes* mode = CurrentMode();
    // Zero without a valid mode, which also makes AdvanceLevel stop for any SelectedLevel of 0 or
    // more.
    return mode == nullptr ? 0 : static_cast<int>(mode->levels.size());
}

// The level's configured kill target, not the live counter, is what pays.
int GamePlayScript::GiveLevelCompleteReward() {
    const Levels* level = CurrentLevel();
    // LevelCompleteReward serves as the base amount. Without a current level the reward is 0 and
    // Bonus is left alone.
    return level == nullptr ? 0 : KillsReward(level->EnemiesTokill, LevelCompleteReward);
}

int GamePlayScript::GiveOtherModeReward() {
    TotalReward = KillsReward(TotalKills, kOtherModeReward);
    return TotalReward;
}

// Both modes pay the kills, a bonus per kill at the current rate, and a base amount. The rate is
// consumed: Bonus becomes the bonus amount the dialogs show.
int GamePlayScript::KillsReward(int kills, int base) {
    // Call this once per result: it overwrites Bonus. At a rate of 10, 4 kills leave 40 there, and
    // a second call would take that 40 for the rate.
    const Reward reward = ComputeReward(kills, Bonus, base);
    KillReward = reward.kills;
    Bonus = reward.bonus;
    return reward.total;
}

// Riding agents have their component switched off: they count too.
void GamePlayScript::DisableAllEnemies() {
    // The whole object is deactivated, so its other components stop along with Enemy.
    for (Enemy* enemy : world().FindObjectsOfType<Enemy>(true)) enemy->object().SetActive(false);
}

void GamePlayScript::DoubleReward() {
    eng::LogInfo("DoubleReward Inside");
    // The two flags allow one doubling per run, and only after Pay has succeeded; a repeated
    // message is logged and changes nothing.
    if (!resultPaid_) {
        eng::LogWarning("GamePlayScript: DoubleReward before the run paid a result; nothing to double");
        return;
    }
    if (rewardDoubled_) {
        eng::LogWarning("GamePlayScript: this run's reward was doubled already; the video pays nothing more");
        return;
    }
    rewardDoubled_ = true;
    TotalReward = Plus(TotalReward, TotalReward);
    Pay(TotalReward);
    // TotalReward has just changed, so dialogs that may already be open are asked to update.
    RedrawResultDialogs();
}

void GamePlayScript::RedrawResultDialogs() {
    UIHolderScript* ui = UIHolderScript::I.get();
    if (ui == nullptr) return;
    // Both dialogs are refreshed whichever way the run ended, so the outcome needn't be known
    // here; an absent dialog or component is skipped.
    if (ui->MissionCompleteDialogue)
        if (auto* dialog = ui->MissionCompleteDialogue->GetComponent<MissionCompeteScript>())
            dialog->UpdateUI();
    if (ui->MissionFailedDialogue) {
        if (auto* dialog = ui->MissionFailedDialogue->GetComponent<MissionFailedScript>()) {
            dialog->UpdateUI();
            eng::LogInfo("MissionFailedScript");
        }
    }
}

}  // namespace game
