#pragma once
// What an interface control takes of the pointer. The pointer dispatcher walks from the
// object under the pointer up through its parents, calling the matching Component hook
// on every component it passes, and stops after the first object holding a control that
// takes that kind of event (like UI event systems bubble to the nearest handler). A
// Button inside a ScrollRect thus gets the press and the click while the drag goes on up
// to the ScrollRect.
//
// Components that are not controls receive the hooks on the way without ending the walk
// (the engine cannot tell which hooks a behaviour overrides). A behaviour that should end
// it, as a control does, derives from PointerHandler as well and says what it takes.

#include <cstdint>

namespace platform {

enum class PointerHook : std::uint8_t { Down, Drag, Up, Click };

class PointerHandler {
public:
    virtual bool takesPointer(PointerHook hook) const = 0;

protected:
    ~PointerHandler() = default;
};

}  // namespace platform
