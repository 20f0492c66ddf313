/*
 * Runs the slow device open on a worker thread and passes its result back through a block of state
 * that both sides share. The worker stores a device or an error and signals; take() waits for that
 * signal and starts the device, while the destructor either joins the worker or marks the result
 * abandoned and leaves it.
 */
#include "platform/audio/AudioDeviceOpener.h"

#include <condition_variable>
#include <mutex>

#include <SDL.h>

namespace platform {

struct AudioDeviceOpener::Shared {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool abandoned = false;
    std::unique_ptr<SdlAudioDevice> device;
    std::string error;
};

AudioDeviceOpener::AudioDeviceOpener(AudioMixer& mixer) : shared_(std::make_shared<Shared>()) {
    // The thread holds its own reference to the shared state, so a detached thread can still lock
    // the mutex after the opener is gone.
    thread_ = std::thread([s = shared_, &mixer] {
        // SDL's per-thread state (its error text), which only SDL's own threads free.
        struct TlsCleanup {
            ~TlsCleanup() { SDL_TLSCleanup(); }
        } cleanup;
        std::string error;
        std::unique_ptr<SdlAudioDevice> device = SdlAudioDevice::open(mixer, error, SdlAudioDevice::Start::Later);
        std::unique_lock lock(s->mutex);
        if (s->abandoned) {
            // Nobody takes it: closed here, never started (the mixer may be gone).
            lock.unlock();
            if (device) device->closeQuietly();
            return;
        }
        s->device = std::move(device);
        s->error = std::move(error);
        s->finished = true;
        s->done.notify_all();
    });
}

AudioDeviceOpener::~AudioDeviceOpener() {
    bool finished = false;
    {
        std::unique_lock lock(shared_->mutex);
        finished = shared_->done.wait_for(lock, kAbandonWait, [&] { return shared_->finished; });
        // Set under the same lock as the check, so the worker either finished before or will see
        // the flag.
        if (!finished) shared_->abandoned = true;
    }
    if (finished)
        thread_.join();  // an untaken device closes with the shared state, here
    else
        thread_.detach();
}

bool AudioDeviceOpener::finished() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->finished;
}

std::unique_ptr<SdlAudioDevice> AudioDeviceOpener::take(std::string& error) {
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return shared_->finished; });
    if (!shared_->device) {
        error = shared_->error;
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device = std::move(shared_->device);
    // start() needs nothing from the shared state, so the lock is not held across it.
    lock.unlock();
    device->start();
    return device;
}

}  // namespace platform
