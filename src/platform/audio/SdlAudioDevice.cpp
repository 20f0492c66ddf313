#include "platform/audio/SdlAudioDevice.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include <SDL.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Log.h"

namespace platform {
namespace {

// SDL's audio thread: one block of stereo floats.
void SDLCALL fill(void* mixer, Uint8* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    static_cast<AudioMixer*>(mixer)->mix(std::span<float>(out, static_cast<std::size_t>(bytes) / sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::open(AudioMixer& mixer, std::string& error, Start start) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms a block at 48 kHz
    want.callback = &fill;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // Format, channels and rate are fixed; SDL converts if the card wants others. The
    // device opens paused.
    const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(id, kRate, driver ? driver : ""));
    if (start == Start::Now) device->start();
    return device;
}

void SdlAudioDevice::start() { SDL_PauseAudioDevice(id_, 0); }

SdlAudioDevice::SdlAudioDevice(std::uint32_t id, int rate, std::string driver)
    : id_(id), rate_(rate), driver_(std::move(driver)) {}

SdlAudioDevice::~SdlAudioDevice() { close(true); }

void SdlAudioDevice::closeQuietly() { close(false); }

void SdlAudioDevice::close(bool log) {
    if (closed_) return;
    closed_ = true;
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
        if (log) Log::Info("The audio device is still closing; quitting without waiting for it");
    }
}

}  // namespace platform
