/*
 * Makes an engine interactive by registering the control components, adding the input and
 * interface systems, and pointing the automation hooks at the input queue. The systems belong to
 * the engine passed in, whereas the component registry and the hooks are shared, so a later call
 * for another engine sets those again.
 */
#include "platform/input/InstallInput.h"

#include <memory>

#include "platform/Engine.h"
#include "platform/PlatformConfig.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "platform/ui/RatioFitter.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace platform {

void installInput(Engine& engine, const PlatformConfig& config) {
    ComponentRegistry& registry = ComponentRegistry::global();
    registry.add<Button>();
    registry.add<Scrollbar>();
    registry.add<ScrollRect>();
    registry.add<HorizontalLayoutGroup>();
    registry.add<VerticalLayoutGroup>();
    registry.add<GridLayoutGroup>();
    registry.add<ContentSizeFitter>();
    registry.add<RatioFitter>();

    // Each system is added only when absent, so a repeated call keeps the existing Input with its
    // queued events and the drag threshold from its first config.
    if (!engine.system<Input>()) engine.addSystem(std::make_unique<Input>(config));
    if (!engine.system<UiSystem>()) engine.addSystem(std::make_unique<UiSystem>());

    // The hooks outlive this engine: they reach whichever input is running when called.
    AutomationDriver::Hooks& hooks = AutomationDriver::hooks();
    hooks.pointerDown = [](Vec2 p) {
        if (Input* in = Input::current()) in->injectPointerDown(p);
    };
    hooks.pointerMove = [](Vec2 p) {
        if (Input* in = Input::current()) in->injectPointerMove(p);
    };
    hooks.pointerUp = [] {
        if (Input* in = Input::current()) in->injectPointerUp();
    };
    hooks.key = [](const std::string& key, bool down) {
        Input* in = Input::current();
        // False means either that no input is running or that the key name is unknown.
        return in ? in->injectKey(key, down) : false;
    };
    hooks.back = [] {
        if (Input* in = Input::current()) in->injectBack();
    };
}

}  // namespace platform
