#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class playercontroller;

// The player's one-time rage: damage fills a meter; once it reaches half the player's hit points
// either rage button freezes the look for FrezeTimeDelay seconds of real time, with a running
// countdown and overlays on the fire buttons. Offered once per run of the scene.
class RageMode_Script : public eng::Component {
  public:
    // Share of the player's hit points lost at one moment that makes rage available; the meter is
    // full at that same point, so the rings show how near it is.
    static constexpr float kReadyShare = 0.5f;
    static constexpr float kSearchRadius = 20.0f;  // m around this component for a "ZombieHead"

    eng::Ref<eng::Button> RageLeftSetBTN;
    eng::Ref<eng::Button> RageRightSetBTN;
    std::vector<eng::Ref<eng::Image>> RageFiller;            // two meter fills, driven alike
    std::vector<eng::Ref<eng::Image>> RageTEXT;              // two rage-ready labels
    std::vector<eng::Ref<eng::Image>> RageFlare;             // two flares shown with the labels
    std::vector<eng::Ref<eng::SceneObject>> FireButtonIMGs;  // shown while rage lasts
    int FrezeTimeDelay = 5;                                  // s of real time, >= 0
    eng::Ref<eng::Text> RageTimeTXT;                         // the countdown, shown while rage lasts
    eng::Ref<eng::SceneObject> PlayerObj;                    // carries playerrotate
    eng::Ref<eng::SceneObject> CameraObj;                    // carries camerarotate
    bool IsRageSystem = false;
    bool LastisKilled = true;
    bool HasRaged = false;

    void Start() override;
    void Update() override;
    void Fields(eng::FieldList& f) override;
    // The meter is full and rage not yet spent. The buttons can't tell: they come from content
    // pressable and are switched off only when this component starts.
    bool Ready() const;
    void Validate(std::vector<std::string>& problems) const override;

    void StartRage() { Run(RageModeSystem()); }
    eng::Sequence RageModeSystem();
    // Ends once the fill passes target or the image is full, so a full meter keeps no sequence
    // running and repeated hits at a full meter start none that never end.
    eng::Sequence RageFillerS(eng::Ref<eng::Image> image, float target);
    void ChecknewZombie();
    void SetTimer();

  private:
    eng::Sequence T2X();
    eng::Sequence T3X();
    eng::Sequence LookingTowardsZombie(eng::Ref<eng::SceneObject> head);
    void SetLookEnabled(bool on);
    void ResetLook();

    int TimerX1 = 0;
    int TimerX2 = 0;
    int TimerX3 = 0;
    float RageKills = 0;  // the most damage the player has had so far
    eng::Ref<playercontroller> controller_;
};

}  // namespace game
