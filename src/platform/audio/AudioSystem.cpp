/*
 * Ties the mixer to the device that drains it and keeps decoded clips within a memory budget. The
 * constructor makes a null device at once or starts an opener, which settleDevice later exchanges
 * for a device; beginFrame polls for that before it advances playback and collects voices. A
 * non-null opener_ means the open is still pending, and after shutdown both pointers are null.
 * Decoded samples hang on each clip's playData, while cached_ and cachedBytes_ track their order
 * of use and total size.
 */
#include "platform/audio/AudioSystem.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"

namespace platform {

AudioSystem::AudioSystem(Engine& engine, const PlatformConfig& config) : engine_(engine) {
    static_assert(SdlAudioDevice::kRate == NullAudioDevice::kDefaultRate, "clips decode for one rate either way");
    if (config.headless)
        device_ = std::make_unique<NullAudioDevice>(mixer_);
    else
        opener_ = std::make_unique<AudioDeviceOpener>(mixer_);
    rate_ = NullAudioDevice::kDefaultRate;
    // In the background nothing sounds, and every voice waits where it is.
    mixer_.setHeld(AppLifecycle::paused());
    AppLifecycle::PauseChanged.Add(this, [this](bool paused) { mixer_.setHeld(paused); });
}

// Unsubscribes first, because the handler captures this and must not reach a mixer that is being
// destroyed.
AudioSystem::~AudioSystem() {
    AppLifecycle::PauseChanged.Remove(this);
    device_.reset();
    opener_.reset();
}

void AudioSystem::settleDevice(bool wait) {
    if (!opener_ || (!wait && !opener_->finished())) return;
    std::string error;
    device_ = opener_->take(error);
    opener_.reset();
    // opener_ is already null here, so later calls return early and the warning appears once.
    if (!device_) {
        Log::Warning("No audio device could be opened (" + error + "): the game goes on without sound");
        device_ = std::make_unique<NullAudioDevice>(mixer_, rate_);
    }
}

bool AudioSystem::silent() {
    settleDevice(true);
    return !device_ || device_->silent();
}

namespace {
// Streamed and failed clips hold no samples and count as 0, so decoded() does not list them and
// eviction leaves their playData alone.
std::size_t bytesOf(const AudioClip& clip) {
    const auto d = std::static_pointer_cast<const DecodedClip>(clip.playData);
    return d ? d->samples.size() * sizeof(std::int16_t) : 0;
}
}  // namespace

std::shared_ptr<const DecodedClip> AudioSystem::decoded(const AudioClip& clip) {
    // The old size is subtracted before forClip can replace playData; adding the clip again at the
    // back marks it as most recently used.
    if (const auto it = std::find(cached_.begin(), cached_.end(), &clip); it != cached_.end()) {
        cachedBytes_ -= bytesOf(clip);
        cached_.erase(it);
    }
    auto samples = ClipDecoder::forClip(clip, engine_.assets(), rate_);
    if (const std::size_t bytes = bytesOf(clip); bytes > 0) {
        cached_.push_back(&clip);
        cachedBytes_ += bytes;
    }
    // With a 64 MiB budget, clips of 30, 30 and 10 MiB make 70, so the first is dropped and 40
    // remain. The newest clip stays even if it alone exceeds the budget.
    while (cachedBytes_ > cacheBudget_ && cached_.size() > 1) {
        const AudioClip* oldest = cached_.front();
        cachedBytes_ -= bytesOf(*oldest);
        oldest->playData.reset();
        cached_.erase(cached_.begin());
    }
    return samples;
}

void AudioSystem::beginFrame(Engine& engine) {
    settleDevice(false);
    if (device_) device_->advanceTo(engine.time().realtimeSinceStartup());
    mixer_.collect();
}

void AudioSystem::shutdown(Engine&) {
    device_.reset();
    opener_.reset();
}

void AudioSystem::remember(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::forget(AudioSource& source) { std::erase(sources_, &source); }

void installAudio(Engine& engine, const PlatformConfig& config) {
    ComponentRegistry::global().add<AudioSource>();
    CallableMethods::add<AudioSource>("AudioSource.Play", &AudioSource::Play);
    CallableMethods::add<AudioSource>("AudioSource.Stop", &AudioSource::Stop);
    if (!engine.system<AudioSystem>()) engine.addSystem(std::make_unique<AudioSystem>(engine, config));
}

}  // namespace platform
