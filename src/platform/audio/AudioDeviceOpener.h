#pragma once
// Opens the sound card (SdlAudioDevice) on a thread of its own, so that start-up does not
// wait for SDL's audio drivers and the sound server (tens of milliseconds, more when the
// server is slow to answer). The device opens paused: the mixer is not called until
// take() hands it over, started, on the main thread.
//
// Lifecycle: owned by the AudioSystem until the device is taken; the mixer must outlive
// it. Destroyed before that (quitting early), it waits at most kAbandonWait for the
// thread; a device that opens later is closed by that thread without ever being started.
// SDL's audio subsystem is initialised on that thread: the main thread initialises or
// releases no SDL subsystem while it runs (the window is opened before).

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/SdlAudioDevice.h"

namespace platform {

class AudioMixer;

class AudioDeviceOpener {
public:
    static constexpr std::chrono::milliseconds kAbandonWait{150};

    explicit AudioDeviceOpener(AudioMixer& mixer);
    ~AudioDeviceOpener();
    AudioDeviceOpener(const AudioDeviceOpener&) = delete;
    AudioDeviceOpener& operator=(const AudioDeviceOpener&) = delete;

    // Whether the open has finished, either way.
    bool finished() const;
    // Waits for the open to finish; the started device, or nullptr and the reason in
    // `error`. Hands the device over once.
    std::unique_ptr<SdlAudioDevice> take(std::string& error);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace platform
