/*
 * Stores the new pause or focus state before raising its event, so a handler that reads it back
 * sees the new value.
 */
#include "platform/core/AppLifecycle.h"

namespace platform {

Event<bool> AppLifecycle::PauseChanged;
Event<bool> AppLifecycle::FocusChanged;

void AppLifecycle::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    PauseChanged.Raise(paused);
}

void AppLifecycle::setFocused(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    FocusChanged.Raise(focused);
}

void AppLifecycle::reset() {
    paused_ = false;
    focused_ = true;
}

}  // namespace platform
