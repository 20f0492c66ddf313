#pragma once
// The ordered click handlers of a Button: an Event (Event.h) whose handlers are
// identified by object and member function, by free function, or by an explicit
// identity, run in the order they were added over a snapshot.
//
// A handler that throws is logged as an error and the handlers after it still run: they
// belong to different owners (a card's action and its click sound), and one failing
// must not silence the others.

#include <string_view>

#include "platform/core/Event.h"

namespace platform {

class ClickEvent : public Event<> {
public:
    // Runs every handler in order; `owner` names the button in error messages.
    void Invoke(std::string_view owner) const;
};

}  // namespace platform
