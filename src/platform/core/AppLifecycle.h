#pragma once
// Pause and focus of the app as class-level events, and the keep-running-in-background
// switch. The window raises them (minimize/restore, focus lost/gained); the automation
// driver's "pause"/"resume"/"focus"/"blur" raise them too. Each event is raised only when
// the state changes.
//
//   AppLifecycle::PauseChanged.Add(this, &TickTimer::OnPauseChanged);   // true: paused
//   AppLifecycle::FocusChanged.Add(this, &TickTimer::OnFocusChanged);   // true: focused
//
// With runInBackground off (the default), a windowed frame loop sleeps while the app is
// paused or unfocused until a window event arrives; with it on, frames go on. Headless
// runs never sleep.

#include "platform/core/Event.h"

namespace platform {

class AppLifecycle {
public:
    static Event<bool> PauseChanged;
    static Event<bool> FocusChanged;

    static bool paused() { return paused_; }
    static bool focused() { return focused_; }
    static void setPaused(bool paused);
    static void setFocused(bool focused);

    static bool runInBackground() { return runInBackground_; }
    static void setRunInBackground(bool on) { runInBackground_ = on; }
    // Whether a windowed frame loop should sleep now.
    static bool shouldSleep() { return !runInBackground_ && (paused_ || !focused_); }

    // Back to running and focused, without raising (a new engine run).
    static void reset();

private:
    static inline bool paused_ = false;
    static inline bool focused_ = true;
    static inline bool runInBackground_ = false;
};

}  // namespace platform
