#pragma once
// Installs the device edge and every subsystem of the engine layer into an engine:
// input, drawing, physics, skeletal animation, audio, localization and the web view, in
// frame order, with a window or headless as the config says.

#include <string>

#include "platform/PlatformConfig.h"

namespace platform {

class Engine;

// False (and the reason) when the device cannot be set up (no display for a window).
bool installPlatform(Engine& engine, const PlatformConfig& config, std::string& error);

}  // namespace platform
