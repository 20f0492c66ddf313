/*
 * Keeps listeners in a map keyed by priority and, when the back key goes down, asks them from the
 * lowest number up until one returns true. Registering a scene object also stores its life token,
 * which is checked before the listener is called. A press that no listener handles is dropped.
 */
#include "shell/DeviceBackManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/input/Input.h"

namespace Nomvale::UI {

namespace {

std::string TextOf(const IDeviceBackListener* listener) {
    if (const auto* object = dynamic_cast<const platform::Object*>(listener)) return object->toString();
    return listener ? "IDeviceBackListener" : "null";
}

}  // namespace

void DeviceBackManager::RegisterHandler(IDeviceBackListener& listener, int priority) {
    if (const auto it = deviceBackListeners.find(priority); it != deviceBackListeners.end()) {
        platform::Log::Error(std::to_string(priority) + " has already been assigned to " + TextOf(it->second.listener));
        throw std::runtime_error("Priority already assigned");
    }
    Registration r;
    r.listener = &listener;
    // A cross-cast, since the listener interface is unrelated to Object. When it fails, life stays
    // null and get() returns the pointer without a check.
    if (const auto* object = dynamic_cast<const platform::Object*>(&listener)) r.life = object->lifeToken();
    deviceBackListeners.emplace(priority, std::move(r));
}

void DeviceBackManager::UnregisterHandler(int priority) {
    if (deviceBackListeners.erase(priority) == 0)
        platform::Log::Error(std::to_string(priority) + " is not assigned any listener");
}

void DeviceBackManager::Update() {
    if (platform::Input::backPressed()) HandleBack();
}

void DeviceBackManager::HandleBack() {
    // A listener may register or unregister others while it handles the press: walk the
    // priorities as they were, asking whoever is registered at each when its turn comes.
    std::vector<int> priorities;
    priorities.reserve(deviceBackListeners.size());
    for (const auto& entry : deviceBackListeners) priorities.push_back(entry.first);
    // With listeners at 0, 5 and 9, if 0 removes 5 and returns false, 9 is asked next; one added
    // at 7 meanwhile waits for the next press.
    for (const int priority : priorities) {
        const auto it = deviceBackListeners.find(priority);
        if (it == deviceBackListeners.end()) continue;
        if (IDeviceBackListener* listener = it->second.get(); listener && listener->OnDeviceBack()) return;
    }
}

}  // namespace Nomvale::UI
