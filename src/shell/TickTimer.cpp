/*
 * Turns frame time into a steady beat. Update adds each frame's time to an accumulator and raises
 * the events; the pause handler stamps the wall clock, and the focus handler adds the time since
 * that stamp to the same accumulator. The calendar helpers turn local dates into seconds for that
 * measurement.
 */
#include "shell/TickTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/Engine.h"
#include "platform/core/AppLifecycle.h"
#include "platform/core/Log.h"

namespace Nomvale::Utils {

namespace {

void DoNothing() {}

platform::Event<> WithDoNothingHandler() {
    platform::Event<> e;
    e.Add(&DoNothing);
    return e;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the end of its year and January and
    // February belong to the year before.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero; the shift by 399 makes it round down for negative years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, y is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 584388 + 135080 -
    // 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

std::string Text(const platform::LocalDateTime& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buffer;
}

}  // namespace

platform::Event<> TickTimer::OnTick = WithDoNothingHandler();
platform::Event<> TickTimer::OnUpdateTick;

// Works on calendar fields without a time zone, so a daylight-saving change between the two
// moments shifts the result by an hour.
double TickTimer::SecondsBetween(const platform::LocalDateTime& from, const platform::LocalDateTime& to) {
    const auto seconds = [](const platform::LocalDateTime& t) {
        const std::int64_t days = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
        return static_cast<double>(days * 86400 + t.hour * 3600 + t.minute * 60 + t.second);
    };
    return seconds(to) - seconds(from);
}

void TickTimer::OnEnabled() {
    platform::AppLifecycle::PauseChanged.Add(this, &TickTimer::OnPauseChanged);
    platform::AppLifecycle::FocusChanged.Add(this, &TickTimer::OnFocusChanged);
}

void TickTimer::OnDisabled() {
    platform::AppLifecycle::PauseChanged.Remove(this, &TickTimer::OnPauseChanged);
    platform::AppLifecycle::FocusChanged.Remove(this, &TickTimer::OnFocusChanged);
}

void TickTimer::Start() {
    StartRoutine(StartCounter());
    // Gives lastMinimize a real time before any focus gain can measure from it.
    lastMinimize = localNow();
    platform::AppLifecycle::setRunInBackground(true);
    // The platform reports only changes of focus: the focus held at launch is the first gain.
    if (platform::AppLifecycle::focused()) OnFocusChanged(true);
}

void TickTimer::Update() {
    tickTimer += engine().time().deltaTime();
    if (OnUpdateTick.HasSubscribers()) OnUpdateTick.Raise();
    if (tickTimer >= MAX_TIMER_TICK) {
        // Subtracting instead of zeroing keeps the remainder: at 3.4 one tick is raised and 2.4
        // stays for the next frames.
        tickTimer -= MAX_TIMER_TICK;
        OnTick.Raise();
    }
}

platform::Routine TickTimer::StartCounter() {
    for (;;) {
        co_await platform::WaitForSeconds(1.0f);
        // Counted by the routine's own waits, independently of tickTimer.
        ++counterValue;
    }
}

void TickTimer::OnPauseChanged(bool isGamePause) {
    if (isGamePause) {
        ++pauseCounter;
        GoToMinimize();
        isInBg = true;
    }
    platform::Log::Info("Game paused App");
}

void TickTimer::GoToMinimize() {
    lastMinimize = localNow();
    platform::Log::Info("Last min" + Text(lastMinimize));
}

void TickTimer::OnFocusChanged(bool isGameFocus) {
    // Losing focus is ignored; the moment of leaving comes from the pause notification.
    if (!isGameFocus) return;
    ++focusCounter;
    GoToMaximize();
}

void TickTimer::GoToMaximize() {
    if (focusCounter < 2) return;
    minimizedSeconds = SecondsBetween(lastMinimize, localNow());
    // Whole seconds, toward zero; a clock jump beyond the 32-bit range is held at its ends.
    const double whole = std::clamp(std::trunc(minimizedSeconds), double(INT32_MIN), double(INT32_MAX));
    tickTimer += static_cast<float>(static_cast<std::int32_t>(whole));
    if (tickTimer >= MAX_TIMER_TICK) tickTimer -= MAX_TIMER_TICK;
    counterValue = 0;
}

}  // namespace Nomvale::Utils
