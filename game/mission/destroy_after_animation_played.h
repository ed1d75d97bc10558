#pragma once

#include "engine/animation/clip_player.h"
#include "engine/core/component.h"

namespace game {

// Removes its object once its clip has played out.
class DestroyAfterAnimationPlayed : public eng::Component {
  public:
    eng::Ref<eng::ClipPlayer> anim;  // looked up on the same object at creation

    void Awake() override;
    void Start() override;

  private:
    eng::Sequence WaitForClip();
};

}  // namespace game
