#pragma once

#include "engine/core/component.h"
#include "engine/core/scene_object.h"

namespace game {

// The player scene's registry: how the mission flow finds the player. The newest wins, so after
// the gameplay scene is loaded again the flow reaches the player of the newest player scene.
class CharactersHolderScript : public eng::Component {
  public:
    static inline eng::Ref<CharactersHolderScript> I;

    // The weapon inventory (weaponselector), looked up on Player at creation, joins here with the
    // player's own components.
    eng::Ref<eng::SceneObject> Player;        // moved to the spawn point, turned towards enemies
    eng::Ref<eng::SceneObject> PlayerParent;  // the rig; inactive until play begins
    eng::Ref<eng::Transform> AimPoint;        // the player's chest, where hunting enemies aim; optional

    // What enemies hunting the player run at and shoot at: the chest, else the player itself;
    // null while no player is loaded.
    static eng::Transform* PlayerTarget();

    void Awake() override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
