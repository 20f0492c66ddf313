#pragma once
// Registers the audio subsystem's component classes for scene files (SoundManager). Call
// once at start-up, before the scene is loaded.

namespace Nomvale {

void RegisterAudioComponents();

}  // namespace Nomvale
