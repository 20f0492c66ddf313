/*
 * Connects drawing to an engine: the component classes go into the global registry, a
 * GraphicsSystem is made and handed to the engine, and the automation hooks are pointed at the
 * drawing and app lifecycle calls. The order matters on failure: when no system can be made, the
 * classes are already registered but the engine and the hooks are left as they were.
 */
#include "platform/render/Graphics.h"

#include "platform/Engine.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/core/AppLifecycle.h"
#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/GraphicsSystem.h"
#include "platform/render/Image.h"
#include "platform/render/Label.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mask.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/ComponentRegistry.h"

namespace platform {

void registerGraphicsComponents() {
    ComponentRegistry& r = ComponentRegistry::global();
    r.add<Camera>();
    r.add<SpriteRenderer>();
    r.add<SpriteMask>();
    r.add<LineRenderer>();
    r.add<Canvas>();
    r.add<CanvasScaler>();
    r.add<Image>();
    r.add<Label>();
    r.add<Mask>();
    r.add<RectMask2D>();
}

bool installGraphics(Engine& engine, const PlatformConfig& config, std::string& error) {
    registerGraphicsComponents();
    auto system = GraphicsSystem::create(engine, config, error);
    if (!system) return false;
    // Ownership moves on here, so system must not be used below this line.
    engine.addSystem(std::move(system));

    // The hooks find the running engine's drawing each time: they outlive this engine.
    AutomationDriver::Hooks& hooks = AutomationDriver::hooks();
    // None of these lambdas captures engine or config, since such references could dangle by the
    // time a hook is called.
    hooks.screenPointOf = [](const GameObject& o) { return screenPointOf(o); };
    hooks.screenshot = [](const std::string& file, std::string& err) {
        Engine* e = Engine::currentOrNull();
        GraphicsSystem* g = e ? e->system<GraphicsSystem>() : nullptr;
        // Covers both having no current engine and an engine that runs without a GraphicsSystem.
        if (!g) {
            err = "no drawing in this run";
            return false;
        }
        return g->screenshot(file, err);
    };
    // Returns false for a name other than the four handled, leaving the lifecycle state untouched.
    hooks.appEvent = [](const std::string& event) {
        if (event == "pause")
            AppLifecycle::setPaused(true);
        else if (event == "resume")
            AppLifecycle::setPaused(false);
        else if (event == "focus")
            AppLifecycle::setFocused(true);
        else if (event == "blur")
            AppLifecycle::setFocused(false);
        else
            return false;
        return true;
    };
    return true;
}

}  // namespace platform
