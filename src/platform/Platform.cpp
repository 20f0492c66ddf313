#include "platform/Platform.h"

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InstallInput.h"
#include "platform/localization/Localization.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Graphics.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/PersistentCall.h"
#include "platform/skeletal/SkeletalSystem.h"
#include "platform/tween/PositionLoop.h"
#include "platform/web/Web.h"

namespace platform {

bool installPlatform(Engine& engine, const PlatformConfig& config, std::string& error) {
    // Frame order: input events first, then the window; physics steps; skeletons, audio
    // and layout after the game's updates; drawing last.
    CallableMethods::addObjectMethods();
    installInput(engine, config);
    if (!installGraphics(engine, config, error)) return false;
    installPhysics(engine, config);
    installSkeletal(engine, config);
    installAudio(engine, config);
    installLocalization(engine, config);
    installWeb(engine, config);
    ComponentRegistry::global().add<PositionLoop>();
    return true;
}

}  // namespace platform
