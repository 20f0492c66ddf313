/*
 * Ties the web parts to an engine: installWeb() adds one opener, and openURL() later finds it
 * through the current engine and hands it the address.
 */
#include "platform/web/Web.h"

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/web/UrlOpener.h"
#include "platform/web/WebView.h"

namespace platform {

void installWeb(Engine& engine, const PlatformConfig& config) {
    ComponentRegistry::global().add<WebView>();
    // A second call stops here, so the first opener and its headless setting stay in use.
    if (engine.system<UrlOpener>()) {
        Log::Warning("The web system is already installed");
        return;
    }
    engine.addSystem(std::make_unique<UrlOpener>(config.headless));
}

bool openURL(std::string_view url) {
    Engine* engine = Engine::currentOrNull();
    UrlOpener* opener = engine ? engine->system<UrlOpener>() : nullptr;
    if (!opener) {
        Log::Error("Cannot open " + std::string(url) + ": the web system is not installed");
        return false;
    }
    return opener->openURL(url);
}

}  // namespace platform
