#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"
#include "engine/platform/audio_device.h"
#include "tests/support/probe.h"

namespace {

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

// Waits on SDL's audio thread, which pulls at its own real-time pace.
bool MixedWithin(const eng::Mixer& mixer, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (mixer.framesMixed() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return mixer.framesMixed() > 0;
}

TEST(AudioDevice, WithoutASoundCardTheDummyDevicePullsTheMixerInsteadOfTheFrame) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-sound-card");
    eng::World world;
    eng::Mixer mixer;
    mixer.Install(world);
    eng::LogCapture log;
    {
        auto device = eng::AudioDevice::Open(mixer);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->driver(), "dummy");
        EXPECT_EQ(log.Count("mixing into SDL's silent dummy device"), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(MixedWithin(mixer, std::chrono::seconds(5)));
    }
    // Closed: the frame pulls again, exactly its real time's worth.
    const std::int64_t before = mixer.framesMixed();
    test::StepFrames(world, 3);
    EXPECT_EQ(mixer.framesMixed() - before, 3 * 800);
}

}  // namespace
