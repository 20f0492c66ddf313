/*
 * Adds SoundManager, the one audio component, to the platform's global component registry.
 */
#include "audio/AudioComponents.h"

#include "audio/SoundManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace Nomvale {

void RegisterAudioComponents() { platform::ComponentRegistry::global().add<SoundManager>(); }

}  // namespace Nomvale
