#pragma once

#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/audio/clip_library.h"
#include "engine/audio/mixer.h"
#include "engine/audio/registry.h"
#include "tests/support/probe.h"

namespace test {

// A steady tone of `value`: easy to read back out of the mix.
inline std::shared_ptr<const eng::AudioClip> Steady(double seconds, float value, int rate = 48000,
                                                    int channels = 1) {
    const auto frames = static_cast<size_t>(seconds * rate + 0.5);
    return std::make_shared<const eng::AudioClip>(channels, rate,
                                                  std::vector<float>(frames * channels, value));
}

// The mixer and library registered on a world the way the runtime does it: created first,
// destroyed after the world.
struct AudioFixture : ::testing::Test {
    eng::Mixer mixer;
    eng::ClipLibrary library{"/nonexistent-content"};
    eng::World world;
    eng::SceneObject& speaker = world.CreateObject("Speaker");

    AudioFixture() {
        eng::RegisterAudioComponents(eng::ComponentRegistry::Global());
        mixer.Install(world);
        world.SetService(&library);
        library.Add("half", Steady(0.5, 0.25f));
        library.Add("second", Steady(1.0, 0.5f));
        library.Add("click", Steady(0.05, 0.125f));
    }

    eng::AudioPlayer& AddPlayer(const std::string& clip) {
        auto& player = speaker.AddComponent<eng::AudioPlayer>();
        player.SetClip(clip);
        return player;
    }

    // The mix of the next frame, read the way a device would.
    std::vector<float> Pull(int frames) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer.Mix(out.data(), frames);
        return out;
    }
};

}  // namespace test
