/*
 * Reaches the scene and engine through the owning object, so most calls here need an attached
 * component.
 */
#include "platform/scene/Component.h"

#include "platform/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace platform {

Transform& Component::transform() const { return owner_->transform(); }

Engine& Component::engine() const { return owner_->scene().engine(); }

// The flag changes before the scene is told; setting the same value notifies nobody.
void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->scene().onComponentEnabledChanged(*this);
}

std::string Component::toString() const {
    std::string s = owner_ ? owner_->name() : std::string("?");
    s += " (";
    s += typeName();
    s += ")";
    return s;
}

}  // namespace platform
