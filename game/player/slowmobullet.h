#pragma once

#include <string>

#include "engine/audio/audio_player.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/scene_object.h"
#include "game/player/bullet_camera_follow_script.h"

namespace game {

// The bullet-time bullet: spawned at the muzzle for the last kill of a mission (and any shot at a
// civilian), it slows the game clock nearly to a standstill, flies at its target with its own
// camera, kills the target on arrival and puts time back to normal. The HUD hides for the flight.
class slowmobullet : public eng::Component {
  public:
    static inline bool lstbult = false;  // a bullet is in flight

    // At spawn. A flight whose target went first ends with FlightLost, telling whether the target
    // was an enemy, whose kill must still count.
    static inline eng::Event<> FlightStarted;
    static inline eng::Event<bool> FlightLost;

    float speed = 100;                // m per second of game time
    eng::Ref<eng::Transform> target;  // set by hit resolution right after spawning
    std::string startin;              // entry sound, at spawn
    std::string Startout;             // exit sound, close to the target
    eng::Ref<eng::AudioPlayer> audio;
    eng::Ref<BulletCameraFollowScript> BulletCamera;
    bool once = false;  // the exit sound has been played

    // Time scales of the flight, and the distances (m) at which they change.
    static constexpr float kSlowest = 0.001f;
    static constexpr float kCruise = 0.025f;
    static constexpr float kNear = 0.01f;
    static constexpr float kSlowDownDistance = 2.5f;
    static constexpr float kNearDistance = 2.0f;
    static constexpr float kArrivalDistance = 0.001f;
    static constexpr float kCruiseAfter = 2.0f;  // s of real time

    void Awake() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;

    // True while a bullet flies at this object or one of its children: its death is on its way.
    static bool InFlightAt(const eng::World& world, const eng::Transform& victim);

  private:
    eng::Sequence fastMove();
    void Arrive(eng::Transform& at);
    void TargetLost();
    void PlayOn(const std::string& clip);

    bool carriesKill_ = false;  // the target was an enemy the last time it was seen
};

}  // namespace game
