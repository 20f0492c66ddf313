#include "platform/Platform.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/RectTransform.h"

namespace platform {

bool installPlatform(Engine& engine, const PlatformConfig& config, std::string& error) {
    (void)engine;
    (void)config;
    (void)error;
    return true;
}

}  // namespace platform
