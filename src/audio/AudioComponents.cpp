#include "audio/AudioComponents.h"

#include "audio/SoundManager.h"
#include "platform/ComponentRegistry.h"

namespace Nomvale {

void RegisterAudioComponents() { platform::ComponentRegistry::global().add<SoundManager>("SoundManager"); }

}  // namespace Nomvale
