#pragma once

#include <vector>

#include "engine/content/scenes.h"
#include "engine/core/component.h"
#include "engine/ui/text.h"
#include "game/combat/damage.h"
#include "game/mission/modes.h"
#include "game/mission/run_result.h"

namespace game {

// Runs one play of the gameplay scene: reads the chosen mode and level, loads the player scene on
// top, switches the mode and level on, places the player, spawns the level's enemies, keeps the
// kill count and ends the run with one result, which pays cash and advances and unlocks levels.
// The first controller wins.
class Civilians;
class Enemy;

class GamePlayScript : public eng::Component {
  public:
    static inline eng::Ref<GamePlayScript> I;
    static constexpr const char* kPlayerScene = "FinalController";

    // The intro cut-scene camera's object; level modes start its StartCutSceneCameraScript.
    eng::Ref<eng::SceneObject> startCutSceneCameraScript;
    eng::Ref<eng::SceneObject> Env;                        // environment root, activated at start
    std::vector<eng::Ref<eng::SceneObject>> TraficSystem;  // activated once the mission is set up
    std::vector<eng::Ref<eng::SceneObject>> Civilians;     // templates for the civilian spawner
    std::vector<Modes> modes;
    eng::Ref<eng::SceneObject> ObjectiveDialogue;
    eng::Ref<eng::Text> ObjectiveDialogueText;
    int SelectedMode = 0;   // this run's, read from the store at start
    int SelectedLevel = 0;  // this run's, read from the store at start
    int EnemiesTokill = 0;  // kills still needed in a level mode; -1 in a level-less mode
    int TotalKills = 0;     // kills in a level-less mode
    int KillReward = 0;     // the result dialogs' kill figure
    int Bonus = 10;         // cash per kill; each result computation overwrites it with the bonus paid
    int LevelCompleteReward = 500;
    int TotalReward = 0;  // cash the result paid

    void Awake() override;
    void OnDestroy() override;
    void Start() override;
    void Fields(eng::FieldList& f) override;
    void Validate(std::vector<std::string>& problems) const override;

    // Called once per enemy death.
    void CheckMissionComplate();
    // The result sequences; whoever ends the run runs them on its own object.
    eng::Sequence MissionComplete();
    eng::Sequence MissionFailed(float time);
    eng::Sequence EnableObjectAfter(eng::Ref<eng::SceneObject> obj, float time);

    bool IsModeContainsLevel() const;
    eng::Transform* GetPlayerSpawnPoint() const;  // null in a level-less mode
    int GetTotolLevels() const;
    int GiveLevelCompleteReward();
    int GiveOtherModeReward();
    void DisableAllEnemies();
    // A completed double-cash video: pays the result's total once more, doubled, once per result.
    void DoubleReward();

    RunResult result() const { return result_; }

  private:
    // What happens below reaches the controller through these.
    void Subscribe(bool on);
    void OnLethalHit(LethalHit& lethal);
    void OnEnemyDied(Enemy& enemy);
    void OnCivilianDied(game::Civilians& civilian);
    void OnBulletTimeLost(bool carriedKill);
    void GiveCivilianTemplates(std::vector<eng::Ref<eng::SceneObject>>& templates);

    bool ChooseFromCatalogue();
    void OnPlayerSceneLoaded(const eng::SceneLoad& load);
    void SpawnLevelEnemies(const Levels& level);
    void StartCutScene();
    void ActivatePlayer();
    void ShowBanner(bool complete);
    void Pay(int amount);
    void AdvanceLevel();
    int KillsReward(int kills, int base);
    void RedrawResultDialogs();
    const Modes* CurrentMode() const;
    const Levels* CurrentLevel() const;

    RunResult result_ = RunResult::None;
    bool resultPaid_ = false;
    bool rewardDoubled_ = false;
};

}  // namespace game
