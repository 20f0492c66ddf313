/*
 * Plays a game with seeded random input and stops at the first disallowed error line, failed
 * command or broken rule. For each event, next() draws a short list of command lines, remember()
 * notes it in a ring of recent events, send() runs the lines through the driver and copies them to
 * an optional script, and checkNow() inspects the log and asks the game. The ring is a static
 * shared by fail() and a signal handler, so a failed check and a crash can both print what led up
 * to them.
 */
#include "platform/automation/Monkey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <cstring>
#include <ostream>
#include <sstream>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/automation/MonkeyGame.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerHandler.h"

namespace platform {
namespace {

// The last events and the run's seed, where a signal handler can read them without
// allocating: written between events, read only when the process is going down.
struct CrashReport {
    // The event counted c from 0 sits in slot c % kHistory. remember() builds the strings
    // beforehand, so the handler only reads their bytes.
    std::array<std::string, Monkey::kHistory> events;
    std::size_t count = 0;  // events remembered so far (the ring holds the last kHistory)
    std::string header;     // "seed S, event N"
    bool armed = false;
};

// A signal handler receives no object, so the report is reached through this static. The Monkey
// constructor calls it before run() can install the handlers, so it is already built when one
// runs.
CrashReport& crashReport() {
    static CrashReport r;
    return r;
}

constexpr std::array<int, 5> kCrashSignals = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
std::array<struct sigaction, kCrashSignals.size()> previousActions;

// write() may take only part of the bytes, hence the loop. It is allowed in a signal handler,
// unlike streams. On an error the rest of the text is given up.
void writeRaw(const std::string& s) {
    std::size_t done = 0;
    while (done < s.size()) {
        const ssize_t n = ::write(STDERR_FILENO, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Prints the report, puts the previous handler back and returns: the faulting instruction
// runs again (or abort raises again) and reaches that handler.
void onCrash(int signal) {
    CrashReport& r = crashReport();
    if (r.armed) {
        // Cleared before anything is printed: the signal mask is empty, so a different signal
        // raised while printing enters this handler again, skips the report and goes straight to
        // restoring the old handlers.
        r.armed = false;
        const char* name = signal == SIGSEGV   ? "SIGSEGV"
                           : signal == SIGABRT ? "SIGABRT"
                           : signal == SIGFPE  ? "SIGFPE"
                           : signal == SIGILL  ? "SIGILL"
                                               : "SIGBUS";
        ::write(STDERR_FILENO, "\nmonkey: crash (", 16);
        ::write(STDERR_FILENO, name, std::strlen(name));
        ::write(STDERR_FILENO, ") at ", 5);
        writeRaw(r.header);
        ::write(STDERR_FILENO, "\nlast events:\n", 14);
        // Oldest first. If the ring held 4 and 6 events had been noted, i would go from 2 to 5 and
        // read slots 2, 3, 0 and 1.
        const std::size_t n = std::min(r.count, Monkey::kHistory);
        for (std::size_t i = r.count - n; i < r.count; ++i) {
            writeRaw(r.events[i % Monkey::kHistory]);
            ::write(STDERR_FILENO, "\n", 1);
        }
    }
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &previousActions[i], nullptr);
}

void armCrashReport() {
    struct sigaction action {};
    action.sa_handler = onCrash;
    sigemptyset(&action.sa_mask);
    // Arming twice without disarming would save onCrash itself as the previous handler, and a
    // crash would then keep coming back to it. Slot i of previousActions belongs to
    // kCrashSignals[i].
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &action, &previousActions[i]);
    crashReport().armed = true;
}

void disarmCrashReport() {
    // Both run() and the destructor come here. Without this test a Monkey that was not run would
    // install the zeroed previousActions.
    if (!crashReport().armed) return;
    crashReport().armed = false;
    for (std::size_t i = 0; i < kCrashSignals.size(); ++i) sigaction(kCrashSignals[i], &previousActions[i], nullptr);
}

const char* levelName(LogLevel level) {
    return level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
}

}  // namespace

Monkey::Monkey(Engine& engine, AutomationDriver& driver, MonkeyGame& game, Options options, std::ostream& out,
               std::ostream& err)
    : engine_(engine),
      driver_(driver),
      game_(game),
      options_(std::move(options)),
      out_(out),
      err_(err),
      // Its own stream, apart from the game's: the same events whatever the game draws.
      random_(options_.seed ^ 0x9E3779B97F4A7C15ull) {
    if (!options_.script.empty()) {
        script_.open(options_.script);
        script_ << "# Events of a monkey run with seed " << options_.seed << "; replay with\n"
                << "#   nomvale --headless --fresh --seed " << options_.seed << " --script FILE\n";
    }
    // The report is static, so what an earlier Monkey left is dropped; two in use at once would
    // mix their events.
    crashReport() = CrashReport{};
    crashReport().header = "seed " + std::to_string(options_.seed) + ", event 0";
}

Monkey::~Monkey() { disarmCrashReport(); }

bool Monkey::run() {
    if (!options_.script.empty() && !script_) {
        err_ << "monkey: cannot write the event script " << options_.script.string() << "\n";
        return false;
    }
    armCrashReport();
    // Error lines of the start-up count too (those still captured).
    logSeen_ = 0;
    bool ok = checkNow();
    for (eventNumber_ = 1; ok && eventNumber_ <= options_.events && !engine_.quitRequested(); ++eventNumber_) {
        crashReport().header = "seed " + std::to_string(options_.seed) + ", event " + std::to_string(eventNumber_);
        const Event e = next();
        // Noted before it is sent, so an event that crashes the game is the last in the report.
        remember(e);
        // Counts the kind that was made, not the one drawn: a tap on an object that finds no
        // target counts as a tap at a point.
        ++sent_[e.kind];
        send(e);
        ok = !failed_ && checkNow();
    }
    disarmCrashReport();
    // Indexed by the numeric value of Kind, so the names must keep the order of its enumerators.
    static constexpr std::array<const char*, 10> kNames = {
        "tap", "double tap", "drag", "tap at a point", "swipe", "long press", "back", "pause", "wait", "route"};
    // The loop adds one after the last event too: a stop at event 7 leaves 8 and gives 7 sent, and
    // a failed first check leaves 1 and gives 0.
    const long sent = std::min(eventNumber_ - 1, options_.events);
    out_ << "monkey: seed " << options_.seed << ", " << sent << " events to frame " << engine_.time().frameCount()
         << (ok ? ", every invariant held" : ", stopped at a failure") << "\n  events:";
    for (const auto& [kind, n] : sent_) out_ << " " << kNames[static_cast<std::size_t>(kind)] << " " << n << ";";
    out_ << "\n" << game_.coverage();
    out_.flush();
    return ok;
}

// Picks the next event. The weights keep the fingers mostly on controls, with enough
// waiting for narration to end and games to play out.
Monkey::Event Monkey::next() {
    static constexpr std::array<std::pair<Kind, int>, 10> kWeights = {{
        {Kind::TapObject, 34},
        {Kind::DoubleTap, 4},
        {Kind::DragObject, 12},
        {Kind::TapPoint, 8},
        {Kind::Swipe, 4},
        {Kind::LongPress, 3},
        {Kind::Back, 3},
        {Kind::Pause, 2},
        {Kind::Wait, 24},
        {Kind::Route, 6},
    }};
    // Scales only the back key: with 1 the weights add up to 100 and back has 3 of them, with 10
    // it has 30 of 127, and with 0 it is not drawn.
    const double back = std::clamp(game_.backKeyWeight(), 0.0, 10.0);
    const auto weight = [back](Kind k, int w) { return k == Kind::Back ? w * back : double(w); };
    double total = 0;
    for (const auto& [kind, w] : kWeights) total += weight(kind, w);
    double r = random_.range(0.0f, 1.0f) * total;
    Kind kind = Kind::Wait;
    // With a factor of 1 and r = 40, TapObject takes off 34, DoubleTap 4, and the 2 left is below
    // 12, so DragObject is chosen. If r outlasts the table, kind stays Wait.
    for (const auto& [k, w] : kWeights) {
        if (r < weight(k, w)) {
            kind = k;
            break;
        }
        r -= weight(k, w);
    }
    switch (kind) {
        case Kind::TapObject:
            return tapObject(false);
        case Kind::DoubleTap:
            return tapObject(true);
        case Kind::DragObject:
            return dragObject();
        case Kind::TapPoint:
        case Kind::Swipe:
        case Kind::LongPress:
            return randomPoint(kind);
        case Kind::Back:
            return {Kind::Back, "back key", {"back"}};
        case Kind::Pause: {
            const bool focus = random_.range(0, 2) == 1;
            // Both halves belong to one event, so the events that follow do not meet a paused
            // game.
            const std::string f = "frames " + std::to_string(frames(1, 240));
            return focus ? Event{Kind::Pause, "focus lost and back", {"app blur", f, "app focus"}}
                         : Event{Kind::Pause, "paused and resumed", {"app pause", f, "app resume"}};
        }
        case Kind::Route:
            return route();
        case Kind::Wait:
            break;
    }
    return wait();
}

// Both ends can come up: hi + 1 is passed because the integer range() is used with an exclusive
// upper bound.
int Monkey::frames(int lo, int hi) { return random_.range(lo, hi + 1); }

// Mostly short waits, some of a few seconds, a few long enough for a page's narration.
Monkey::Event Monkey::wait() {
    // At 60 frames a second, six draws in ten wait up to half a second, three up to 5 s and one
    // from 5 to 25 s.
    const int r = random_.range(0, 10);
    const int n = r < 6 ? frames(1, 30) : r < 9 ? frames(30, 300) : frames(300, 1500);
    return {Kind::Wait, "wait " + std::to_string(n) + " frames", {"frames " + std::to_string(n)}};
}

Vec2 Monkey::randomScreenPoint() {
    const Vec2 s = Screen::size();
    // Whole pixels print without a fraction, and taking 1 off the size keeps the point on the
    // screen. The braces fix the order of the two draws, x before y, which a repeatable run
    // depends on.
    return {std::floor(random_.range(0.0f, s.x - 1)), std::floor(random_.range(0.0f, s.y - 1))};
}

std::string Monkey::point(Vec2 p) const {
    std::ostringstream s;
    s << p.x << " " << p.y;
    return s.str();
}

Monkey::Event Monkey::randomPoint(Kind kind) {
    const Vec2 from = randomScreenPoint();
    const std::string at = point(from);
    if (kind == Kind::Swipe) {
        const Vec2 to = randomScreenPoint();
        const int n = frames(3, 60);
        // The driver turns seconds back into frames: 20 frames are written as 0.333333, and times
        // 60 that rounds to 20 again.
        std::ostringstream seconds;
        seconds << n / 60.0;
        return {kind, "swipe " + at + " to " + point(to), {"drag " + at + " " + point(to) + " " + seconds.str()}};
    }
    if (kind == Kind::LongPress)
        return {kind, "long press at " + at, {"press " + at, "frames " + std::to_string(frames(20, 150)), "release"}};
    return {kind, "tap at " + at, {"press " + at, "release"}};
}

// Every interactive object now, with the game's weight.
std::vector<Monkey::Target> Monkey::targets() {
    std::vector<Target> found;
    engine_.scene().walk([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        bool tappable = false;
        bool draggable = false;
        for (const auto& c : o.components()) {
            const auto* handler = dynamic_cast<const PointerHandler*>(c.get());
            if (!handler || !c->isActiveAndEnabled()) continue;
            // Skips only this component; another handler on the same object may still make it a
            // target.
            if (const auto* button = dynamic_cast<const Button*>(c.get()); button && !button->interactable()) continue;
            tappable =
                tappable || handler->takesPointer(PointerHook::Click) || handler->takesPointer(PointerHook::Down);
            draggable = draggable || handler->takesPointer(PointerHook::Drag);
        }
        if (!tappable && !draggable) return;
        // A weight of 0 or less rules the object out. The pointers kept are raw, so the list must
        // be used before another frame can change the scene.
        const double w = game_.tapWeight(o);
        if (w > 0) found.push_back({&o, w, draggable});
    });
    return found;
}

// Draws by weight until a candidate can really be pressed. The list is a copy because each one
// drawn is removed from it; null comes back when none is left, and `at` is written only on
// success.
GameObject* Monkey::pick(std::vector<Target> from, Vec2& at) {
    const auto& screenPointOf = AutomationDriver::hooks().screenPointOf;
    if (!screenPointOf) return nullptr;
    while (!from.empty()) {
        double total = 0;
        for (const Target& t : from) total += t.weight;
        double r = random_.range(0.0f, 1.0f) * total;
        // With weights 2, 1 and 1 and r = 2.5, the first weight is taken off, 0.5 is below the
        // second, and i ends at 1. The last entry is taken without a comparison, so rounding
        // cannot run past the end.
        std::size_t i = 0;
        while (i + 1 < from.size() && r >= from[i].weight) r -= from[i++].weight;
        GameObject* o = from[i].object;
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
        const std::optional<Vec2> p = screenPointOf(*o);
        if (!p) continue;
        // Reached only when a press there lands on it or on one of its children.
        for (const GameObject* hit = Input::objectAt(*p); hit; hit = hit->parent())
            if (hit == o) {
                at = {std::floor(p->x), std::floor(p->y)};
                return o;
            }
    }
    return nullptr;
}

Monkey::Event Monkey::tapObject(bool twice) {
    std::vector<Target> all = targets();
    Vec2 at;
    GameObject* o = pick(std::move(all), at);
    if (!o) return randomPoint(Kind::TapPoint);
    // The commands carry coordinates rather than the path, so a replayed script presses the same
    // pixel without a lookup.
    const std::string p = point(at);
    Event e{twice ? Kind::DoubleTap : Kind::TapObject,
            (twice ? "double tap " : "tap ") + o->path(),
            {"press " + p, "release"}};
    if (twice) e.commands.insert(e.commands.end(), {"frames " + std::to_string(frames(1, 8)), "press " + p, "release"});
    return e;
}

Monkey::Event Monkey::dragObject() {
    std::vector<Target> all = targets();
    std::erase_if(all, [](const Target& t) { return !t.draggable; });
    Vec2 from;
    GameObject* o = pick(std::move(all), from);
    if (!o) return randomPoint(Kind::Swipe);
    // Kept when the game names no target or the target has no point on screen. The hook used below
    // is known to be set, since pick() returned an object.
    Vec2 to = randomScreenPoint();
    std::string where = point(to);
    if (const GameObject* target = game_.dragTarget(*o, random_))
        if (const auto p = AutomationDriver::hooks().screenPointOf(*target)) {
            to = {std::floor(p->x), std::floor(p->y)};
            where = target->path();
        }
    std::ostringstream seconds;
    seconds << frames(6, 60) / 60.0;
    return {Kind::DragObject,
            "drag " + o->path() + " to " + where,
            {"drag " + point(from) + " " + point(to) + " " + seconds.str()}};
}

Monkey::Event Monkey::route() {
    const std::vector<MonkeyGame::Route> routes = game_.routes();
    if (routes.empty()) return tapObject(false);
    double total = 0;
    for (const auto& r : routes) total += r.weight;
    double r = random_.range(0.0f, 1.0f) * total;
    std::size_t i = 0;
    while (i + 1 < routes.size() && r >= routes[i].weight) r -= routes[i++].weight;
    // The steps are resolved as the route goes (each tap changes the screen), in send().
    Event e{Kind::Route, "route " + routes[i].name, {}};
    // "route-tap" is a marker for send(), which swaps it for a press and a release before the
    // driver sees the line.
    for (const std::string& step : routes[i].taps) e.commands.push_back("route-tap " + step);
    return e;
}

void Monkey::remember(const Event& e) {
    std::string line = "#" + std::to_string(eventNumber_) + " " + e.what;
    // A tap reads like "#12 tap Menu/Play  [press 640 360; release]". A route's presses are not
    // known yet, so send() adds what it tapped afterwards.
    if (e.kind != Kind::Route) {
        line += "  [";
        for (std::size_t i = 0; i < e.commands.size(); ++i) line += (i ? "; " : "") + e.commands[i];
        line += "]";
    }
    CrashReport& r = crashReport();
    r.events[r.count % kHistory] = std::move(line);
    ++r.count;
}

// A route's step: a press on one of the objects its paths ("A|B": either) match that a
// press reaches; nothing when there is none. `route` notes the object tapped.
std::vector<std::string> Monkey::routeStep(const std::string& paths, std::string& route) {
    std::vector<Target> matching;
    for (std::size_t start = 0; start <= paths.size();) {
        // Without a bar, find() gives npos and the minimum turns it into the size, which ends the
        // loop. For "A|B" the pieces are 0 to 1 and 2 to 3, and start = 4 stops it.
        const std::size_t bar = std::min(paths.find('|', start), paths.size());
        // matches() rather than resolve(), so a path that fits several objects is a choice for
        // pick() and not an error.
        for (GameObject* o : driver_.matches(std::string_view(paths).substr(start, bar - start)))
            matching.push_back({o, 1, false});
        start = bar + 1;
    }
    Vec2 at;
    GameObject* o = pick(std::move(matching), at);
    if (!o) return {};
    route += (route.empty() ? "" : ", ") + o->path();
    return {"press " + point(at), "release"};
}

// Runs one command; long waits in steps, checked between. False once something failed.
bool Monkey::execute(const std::string& line) {
    if (script_.is_open()) script_ << line << "\n";
    try {
        if (line.rfind("frames ", 0) == 0) {
            // If kCheckFrames were 30, 70 frames would run as 30, 30 and 10 with a check after the
            // first two; the check after the event covers the rest. The script still gets a single
            // "frames 70".
            for (int left = std::stoi(line.substr(7)); left > 0; left -= kCheckFrames) {
                driver_.execute("frames " + std::to_string(std::min(left, kCheckFrames)));
                if (left > kCheckFrames && !checkNow()) return false;
            }
        } else {
            driver_.execute(line);
        }
    } catch (const std::exception& ex) {
        fail("\"" + line + "\" failed: " + ex.what());
    }
    return !failed_;
}

// A route starts at its first step that can be tapped now and stops at the first after
// that which cannot.
void Monkey::send(const Event& e) {
    // The driver skips lines that begin with #, so these notes do not change a replay.
    if (script_.is_open()) script_ << "# #" << eventNumber_ << " " << e.what << "\n";
    std::string route;
    for (const std::string& command : e.commands) {
        const bool step = command.rfind("route-tap ", 0) == 0;
        const std::vector<std::string> lines = step ? routeStep(command.substr(10), route) : std::vector{command};
        // With steps A, B and C and no A on screen, the route starts at B; if C then cannot be
        // reached, the note ends with "stopped before C". An empty `route` means that nothing has
        // been tapped yet.
        if (lines.empty() && route.empty()) continue;
        if (lines.empty()) {
            route += ", stopped before " + command.substr(10);
            break;
        }
        for (const std::string& line : lines)
            if (!execute(line)) return;
    }
    if (e.kind == Kind::Route) {
        CrashReport& r = crashReport();
        // count - 1 is the entry remember() wrote for this event. A failure returns earlier, so
        // the report then shows the route's name without its taps.
        r.events[(r.count - 1) % kHistory] += ": " + (route.empty() ? std::string("nowhere to start") : route);
    }
}

bool Monkey::checkNow() {
    if (failed_) return false;
    // Error lines written since the last check, while the log still holds them.
    const std::uint64_t written = Log::Written();
    const std::span<const LogLine> lines = Log::Captured();
    // With 40 lines seen and 45 written, the last 5 are new. If more were written than are still
    // captured, the size caps the number, so last() stays within the span.
    const std::size_t fresh = static_cast<std::size_t>(std::min<std::uint64_t>(written - logSeen_, lines.size()));
    logSeen_ = written;
    for (const LogLine& line : lines.last(fresh))
        if (line.level == LogLevel::Error && !game_.errorAllowed(line.text)) {
            fail(std::string("an ") + levelName(line.level) + " line: " + line.text);
            return false;
        }
    if (const std::optional<std::string> broken = game_.check()) {
        fail(*broken);
        return false;
    }
    return true;
}

// Prints and sets the flag but does not throw, so callers must stop by testing failed_ or the
// false they get back.
void Monkey::fail(const std::string& what) {
    failed_ = true;
    const CrashReport& r = crashReport();
    err_ << "monkey: seed " << options_.seed << ", event " << eventNumber_ << " (frame " << engine_.time().frameCount()
         << "): " << what << "\nlast events:\n";
    const std::size_t n = std::min(r.count, kHistory);
    for (std::size_t i = r.count - n; i < r.count; ++i) err_ << "  " << r.events[i % kHistory] << "\n";
    // Gives the number of the failing event, not the length of the run that was asked for.
    err_ << "replay: nomvale --headless --fresh --seed " << options_.seed << " --monkey " << eventNumber_ << "\n";
    err_.flush();
}

}  // namespace platform
