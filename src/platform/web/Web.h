#pragma once
// The web side of the engine layer: opening addresses in the system browser (UrlOpener)
// and the in-app web view component (WebView).

#include <string_view>

#include "platform/PlatformConfig.h"

namespace platform {

class Engine;

// Adds the UrlOpener system (headless as the config says) and registers the WebView
// component for scene files.
void installWeb(Engine& engine, const PlatformConfig& config);

// Opens an address through the running engine's UrlOpener; false (and an error line) when
// it is refused or the web system is not installed.
bool openURL(std::string_view url);

}  // namespace platform
