#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace game {

class playercontroller;

// The heal kit: a stock of heals kept on the device ("Player_Heals", 15 for a new player) that
// either of two HUD buttons spends to refill the player's health.
class Health_up_script : public eng::Component {
  public:
    float HealupDelay = 0.5f;  // s: how long the effect shows, and until the next heal
    eng::Ref<eng::SceneObject> HeelthPlusParticals;
    std::vector<eng::Ref<eng::Button>> HealthBTN;
    eng::Ref<eng::Text> healLtext, healRtext;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Fields(eng::FieldList& f) override;

    void HealUP();
    int heals() const { return heals_; }

  private:
    eng::Sequence Heal();
    void ShowCount();

    int heals_ = 15;
    bool canHeal_ = true;
    eng::Ref<playercontroller> player_;
};

}  // namespace game
