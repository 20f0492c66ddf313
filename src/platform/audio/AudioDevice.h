#pragma once
// Where the mixer's output goes: a sound card (SdlAudioDevice) or nowhere
// (NullAudioDevice, headless runs and machines without sound). Either way the device
// pulls blocks from the mixer, so voices advance and end the same way.
// Owned by the AudioSystem; closed before the mixer it pulls from is destroyed.

namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Output rate in Hz; clips are decoded for it.
    virtual int sampleRate() const = 0;
    // True when nothing reaches a speaker.
    virtual bool silent() const = 0;
    // Called once a frame on the main thread with the engine's real time in seconds
    // since start. A sound card plays on its own clock and ignores it.
    virtual void advanceTo(double realSeconds) { (void)realSeconds; }
};

}  // namespace platform
