#pragma once

#include <string>

#include "engine/input/scripted_input.h"
#include "game/opponents/enemy.h"
#include "game/player/camerarotate.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/weaponselector.h"
#include "tests/e2e/game_run.h"

namespace test {

// A run of the real game with a scripted thumb on the controls: the named axes and buttons a
// player's fingers (or keys) work, read by the player's components exactly as in play.
class PlayerRun : public GameRun {
  public:
    PlayerRun() : input_(runtime().input().AddSource<eng::ScriptedInput>()) {}

    eng::ScriptedInput& input() { return input_; }
    game::playercontroller& controller() { return *player().GetComponent<game::playercontroller>(); }
    game::playerrotate& body() { return *player().GetComponent<game::playerrotate>(); }
    game::camerarotate& view() { return *player().GetComponentInChildren<game::camerarotate>(); }
    game::weaponselector& guns() { return *player().GetComponent<game::weaponselector>(); }
    eng::RecordingDamageIndicator& indicator() { return runtime().damageIndicator(); }
    game::GamePlayScript& mission() { return GameRun::controller(); }

    // In the arena (a level-less mode) the player acts from the first frames, on open ground.
    // Its waves stay away: these runs are about the player alone.
    void StartInArena() {
        StartMission({.mode = 1});
        if (eng::SceneObject* waves = world().Find("Mode_Waves/WaveSystem")) waves->SetActive(false);
        for (game::Enemy* enemy : world().FindObjectsOfType<game::Enemy>(true))
            enemy->object().SetActive(false);
        Seconds(0.6);  // settled on the ground, the equipped gun drawn (0.5 s after its start)
    }
    // Stands the player somewhere and lets the capsule settle there.
    void PlaceAt(eng::Vec3 where) {
        player().transform().SetPosition(where);
        Frames(2);
    }
    bool Grounded() { return player().GetComponent<eng::CharacterMover>()->isGrounded(); }
    // Flat distance covered over the given time with the controls as they are.
    float FlatTravel(double seconds) {
        const eng::Vec3 from = player().transform().position();
        Seconds(seconds);
        const eng::Vec3 to = player().transform().position();
        return glm::length(eng::Vec2(to.x - from.x, to.z - from.z));
    }
    // Game seconds played on through the result's advertisements, closing each as it can be.
    void PlayOn(double seconds) {
        const double until = world().clock().time() + seconds;
        for (int frame = 0; frame < 60 * 60 && world().clock().time() < until; ++frame) {
            CloseAdIfShowing();
            Frames(1);
        }
    }
    eng::SceneObject& Gun(int slot) { return guns().Weapons[static_cast<size_t>(slot)]->object(); }

  private:
    eng::ScriptedInput& input_;
};

}  // namespace test
