#include "engine/platform/audio_device.h"

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/core/log.h"

namespace eng {

namespace {

// SDL's audio thread: the mixer takes its own lock.
void Pull(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->Mix(reinterpret_cast<float*>(stream),
                                   bytes / static_cast<int>(2 * sizeof(float)));
}

SDL_AudioDeviceID OpenDevice(Mixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return 0;
    }
    SDL_AudioSpec want{};
    want.freq = mixer.outputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms at 48 kHz
    want.callback = Pull;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, the mixer always sees this.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    return device;
}

}  // namespace

AudioDevice::AudioDevice(Mixer& mixer, std::uint32_t device, std::string driver)
    : mixer_(&mixer), device_(device), driver_(std::move(driver)) {
    mixer_->SetDeviceDriven(true);
    SDL_PauseAudioDevice(device_, 0);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(Mixer& mixer) {
    std::string error;
    SDL_AudioDeviceID device = OpenDevice(mixer, error);
    if (device == 0) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        std::string dummyError;
        device = OpenDevice(mixer, dummyError);
        if (device == 0) {
            LogError("Audio: no sound device (" + error + ") and no dummy device (" + dummyError +
                     "); the mixer runs on the frame clock, silent");
            return nullptr;
        }
        LogWarning("Audio: no sound device (" + error + "); mixing into SDL's silent dummy device");
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<AudioDevice>(new AudioDevice(mixer, device, driver != nullptr ? driver : "?"));
}

AudioDevice::~AudioDevice() {
    // Closing waits for a callback in progress, so the mixer is never pulled after this.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_->SetDeviceDriven(false);
}

}  // namespace eng
