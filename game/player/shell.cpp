#include "game/player/shell.h"

#include <bit>
#include <cstdint>

#include "engine/core/field_types.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace game {

void shell::Fields(eng::FieldList& f) {
    f("waitTime", waitTime);
    f("myAudioSource", myAudioSource);
    f("shellsounds", shellsounds);
    f("desiredmask", desiredmask);
}

void shell::Start() {
    world().Destroy(&object(), waitTime);
}

void shell::OnCollisionEnter(const eng::Collision&) {
    // A layer is a number 0..31; shifting by the mask's value would leave that range, so the mask
    // names the layer through its lowest bit.
    const auto bits = static_cast<std::uint32_t>(desiredmask);
    if (bits != 0) {
        const int layer = std::countr_zero(bits);
        if (object().layer != layer) object().layer = layer;
    }
    if (!myAudioSource || myAudioSource->isPlaying() || shellsounds.empty()) return;
    const int pick = world().rng().Range(0, static_cast<int>(shellsounds.size()));
    myAudioSource->SetClip(shellsounds[static_cast<size_t>(pick)]);
    myAudioSource->Play();
}

}  // namespace game
