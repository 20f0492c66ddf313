#pragma once
// Watches the device back key (Escape on desktop) and offers each press, on the frame the
// key goes down, to the registered listeners in ascending order of priority until one
// handles it. One listener per priority; the panel manager registers at priority 0.
//
// Listeners are not owned. A listener that is also a scene object (a component) is held
// by handle and skipped once destroyed; others must unregister before they go. The map is
// created empty with the dispatcher, which must therefore be created before its
// listeners register (the panel manager registers from its creation hook).
// Main thread only.

#include <map>
#include <memory>
#include <string_view>

#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"
#include "shell/IDeviceBackListener.h"

namespace Nomvale::UI {

class DeviceBackManager : public platform::Behaviour {
public:
    // Throws std::runtime_error("Priority already assigned") after an error line when
    // `priority` is taken; the listener already there stays.
    void RegisterHandler(IDeviceBackListener& listener, int priority);
    // An error line when nothing is registered at `priority`.
    void UnregisterHandler(int priority);

    void Update() override;

private:
    void HandleBack();

    struct Registration {
        IDeviceBackListener* listener = nullptr;
        std::shared_ptr<platform::LifeToken> life;  // set when the listener is a scene object
        IDeviceBackListener* get() const { return (!life || life->alive) ? listener : nullptr; }
    };
    std::map<int, Registration> deviceBackListeners;
};

}  // namespace Nomvale::UI
