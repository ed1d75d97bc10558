#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/component.h"

namespace game {

// An ejected cartridge case: a random clatter on each hit (one at a time), gone after waitTime.
class shell : public eng::Component {
  public:
    float waitTime = 2.0f;  // s
    eng::Ref<eng::AudioPlayer> myAudioSource;
    std::vector<std::string> shellsounds;
    int desiredmask = 0;  // a layer mask: the landed case moves to its lowest layer

    void Start() override;
    void OnCollisionEnter(const eng::Collision& collision) override;
    void Fields(eng::FieldList& f) override;
};

}  // namespace game
