#include "platform/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Log.h"
#include "platform/audio/AudioMixer.h"

namespace platform {
namespace {

// SDL's audio thread: one block of stereo floats.
void SDLCALL fill(void* mixer, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<AudioMixer*>(mixer)->mix(std::span<float>(out, static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioMixer& mixer, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a block at 48 kHz
    want.callback = &fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Format and channels are fixed (SDL converts if the card wants others); only the
    // rate may change, and clips are decoded for it.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (id == 0 || have.freq <= 0) {
        error = SDL_GetError();
        if (id != 0) SDL_CloseAudioDevice(id);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(id, have.freq, driver ? driver : ""));
    SDL_PauseAudioDevice(id, 0);
    return device;
}

SdlAudioDevice::SdlAudioDevice(std::uint32_t id, int rate, std::string driver)
    : id_(id), rate_(rate), driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() {
    // Once paused, SDL no longer calls the mixer, so the mixer may go at once.
    SDL_PauseAudioDevice(id_, 1);
    // Closing waits for SDL's audio thread. Under PulseAudio that thread can sit for up to
    // two seconds waiting for the server to ask for data (right after the device opened,
    // on a server without a sound card), so the close runs on its own thread and quitting
    // waits for it only briefly.
    struct Closing {
        std::mutex mutex;
        std::condition_variable done;
        bool closed = false;
    };
    auto closing = std::make_shared<Closing>();
    std::thread closer([id = id_, closing] {
        SDL_CloseAudioDevice(id);
        std::lock_guard lock(closing->mutex);
        closing->closed = true;
        closing->done.notify_all();
    });
    bool closed = false;
    {
        std::unique_lock lock(closing->mutex);
        closed = closing->done.wait_for(lock, kCloseWait, [&] { return closing->closed; });
    }
    if (closed) {
        closer.join();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
        // The process is quitting: the device finishes closing on its own, and SDL's
        // audio subsystem stays initialised (releasing it now would race with the close).
        closer.detach();
        Log::Info("The audio device is still closing; quitting without waiting for it");
    }
}

}  // namespace platform
