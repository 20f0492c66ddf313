/*
 * Turns each failure of a click handler into an error log line carrying the owner's name.
 */
#include "platform/ui/ClickEvent.h"

#include <string>

#include "platform/core/Log.h"

namespace platform {

void ClickEvent::Invoke(std::string_view owner) const {
    RaiseIsolated([owner](const char* what) { Log::Error(std::string(owner) + ": click handler failed: " + what); });
}

}  // namespace platform
