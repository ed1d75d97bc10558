/*
 * Looks up the clip player in Awake, then has Start either remove the object at once or run a
 * sequence that removes it when the clip stops.
 */
#include "game/mission/destroy_after_animation_played.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace game {

void DestroyAfterAnimationPlayed::Awake() {
    anim = object().GetComponent<eng::ClipPlayer>();
}

void DestroyAfterAnimationPlayed::Start() {
    if (!anim) {
        eng::LogWarning("DestroyAfterAnimationPlayed on '" + object().Path() +
                        "': no ClipPlayer; removed at once");
        world().Destroy(&object());
        return;
    }
    Run(WaitForClip());
}

eng::Sequence DestroyAfterAnimationPlayed::WaitForClip() {
    eng::Ref<eng::ClipPlayer> clip = anim;
    // An emptied reference also ends the wait, so the object is still removed if its clip player
    // goes first.
    co_await eng::WaitUntil([clip] { return !clip || !clip->IsPlaying(); });
    world().Destroy(&object());
}

}  // namespace game
