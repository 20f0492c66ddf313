/*
 * Turns text lines into actions on a running engine and into answers about its scene. run() reads
 * a script and hands each line to execute(), which looks the first word up in a table of handlers;
 * `expect` lines take their own path and compare a handler's captured output. Handlers reject a
 * bad line by throwing CommandError, which run() turns into a message and a false result. Input
 * handlers call the shared hooks, then step frames, so the engine runs before the next command.
 */
#include "platform/automation/AutomationDriver.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Canvas.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/JsonFields.h"

namespace platform {
using nlohmann::json;

namespace {

// Empty parts are dropped, so repeated, leading or trailing separators make no difference:
// "Shop//Buy/" gives "Shop" and "Buy".
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= s.size()) {
        const std::size_t end = s.find(sep, start);
        const std::string_view part =
            s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!part.empty()) out.emplace_back(part);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(b, e - b + 1));
}

// The whole string must be the number: "12px" stops before the end and is refused. from_chars also
// reads "inf" and "nan", and nan would pass the range checks in the callers, hence the finite
// test.
double number(const std::string& s, const char* what) {
    double v = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        throw AutomationDriver::CommandError(std::string(what) + " must be a number, not \"" + s + "\"");
    return v;
}

// Device hooks are filled by the platform; a build without one refuses its commands.
template <class Hook>
void need(const Hook& hook, const char* what) {
    if (!hook) throw AutomationDriver::CommandError(std::string(what) + " is not available in this build");
}

void expectArgs(const AutomationDriver::Args& a, std::size_t n, const std::string& usage) {
    if (a.size() != n) throw AutomationDriver::CommandError("usage: " + usage);
}

// Every declared field of every component of an object, as JSON by component type.
json fieldsOf(const GameObject& o) {
    json all = json::object();
    for (const auto& c : o.components()) {
        // References to other objects are written as their path, or null when unset.
        JsonFieldWriter w([](GameObject* t) -> json { return t ? json(t->path()) : json(nullptr); });
        c->visitFields(w);
        // Keyed by type name, so the later of two components of one type replaces the earlier.
        all[std::string(c->typeName())] = w.result();
    }
    return all;
}

}  // namespace

// One set for the whole process, returned by reference so that the platform can fill it and every
// driver sees the same functions.
AutomationDriver::Hooks& AutomationDriver::hooks() {
    static Hooks h;
    return h;
}

AutomationDriver::AutomationDriver(Engine& engine, std::ostream& out, std::ostream& err)
    : engine_(engine), out_(out), err_(err) {
    registerBuiltins();
}

void AutomationDriver::addCommand(std::string name, std::string usage, Handler handler) {
    // Replaces an earlier command of the same name. Built-ins are registered in the constructor,
    // so a game that adds one of their names later takes it over.
    commands_[std::move(name)] = {std::move(usage), std::move(handler)};
}

void AutomationDriver::addStateProvider(std::function<void(json&)> provider) {
    stateProviders_.push_back(std::move(provider));
}

// An exact path wins alone, even if other objects would match it loosely. An empty path, or one of
// only slashes, matches nothing.
std::vector<GameObject*> AutomationDriver::matches(std::string_view path) const {
    std::vector<GameObject*> found;
    const std::vector<std::string> names = split(path, '/');
    if (names.empty()) return found;
    Scene& scene = engine_.scene();
    if (GameObject* exact = scene.find(path)) return {exact};
    scene.walk([&](GameObject& o) {
        if (o.name() != names.back()) return;
        // Earlier names must appear in order among the ancestors.
        std::size_t want = names.size() - 1;
        // For "Shop/Buy" and the object Root/Shop/Panel/Buy, want starts at 1, Panel leaves it
        // there, Shop brings it to 0 and the object matches. Taking the nearest ancestor with each
        // name is enough, since that leaves the most ancestors for the names still wanted.
        for (GameObject* a = o.parent(); a && want > 0; a = a->parent())
            if (a->name() == names[want - 1]) --want;
        if (want == 0) found.push_back(&o);
    });
    return found;
}

GameObject& AutomationDriver::resolve(std::string_view path) const {
    const std::vector<GameObject*> m = matches(path);
    if (m.empty()) throw CommandError("no object matches \"" + std::string(path) + "\"");
    if (m.size() > 1) {
        std::string list;
        for (GameObject* o : m) list += "\n  " + o->path();
        throw CommandError("\"" + std::string(path) + "\" matches " + std::to_string(m.size()) + " objects:" + list);
    }
    return *m.front();
}

// The lookup comes first, so a wrong path is reported as such even in a build without the hook.
Vec2 AutomationDriver::pointOf(std::string_view path) const {
    GameObject& o = resolve(path);
    if (!hooks().screenPointOf) throw CommandError("pointer input is not available in this build");
    const std::optional<Vec2> p = hooks().screenPointOf(o);
    if (!p) throw CommandError("\"" + o.path() + "\" is not on screen");
    return *p;
}

// Fewer than n frames run if the engine is asked to quit on the way; callers are not told.
void AutomationDriver::stepFrames(int n) {
    for (int i = 0; i < n && !engine_.quitRequested(); ++i) engine_.step();
}

void AutomationDriver::registerBuiltins() {
    registerStepping();
    registerPointer();
    registerDevice();
    registerQueries();
    addCommand("state", "state", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 0, "state");
        out << stateLine().dump() << "\n";
    });
    addCommand("quit", "quit", [this](const Args& a, std::ostream&) {
        expectArgs(a, 0, "quit");
        // Only sets a flag, which run() tests before it reads another line; the engine itself is
        // not told.
        quit_ = true;
    });
}

// Time: the engine steps only here.
void AutomationDriver::registerStepping() {
    addCommand("wait", "wait SECONDS", [this](const Args& a, std::ostream&) {
        expectArgs(a, 1, "wait SECONDS");
        const double s = number(a[0], "SECONDS");
        if (s < 0 || s > kMaxWaitSeconds)
            throw CommandError("SECONDS must be from 0 to " + std::to_string(int(kMaxWaitSeconds)));
        engine_.runFor(s);
    });
    addCommand("frames", "frames N", [this](const Args& a, std::ostream&) {
        expectArgs(a, 1, "frames N");
        const double n = number(a[0], "N");
        // Checked while still a double: the limit, 3600 * 60 = 216000, fits an int, so the cast
        // below cannot overflow, and 2.5 is refused rather than cut to 2.
        if (n < 0 || n > kMaxWaitSeconds * 60 || n != std::floor(n))
            throw CommandError("N must be a whole number of frames, at most " +
                               std::to_string(int(kMaxWaitSeconds * 60)));
        stepFrames(static_cast<int>(n));
    });
}

// The pointer, as a finger on the screen.
void AutomationDriver::registerPointer() {
    addCommand("press", "press PATH | press X Y", [this](const Args& a, std::ostream&) {
        need(hooks().pointerDown, "pointer input");
        Vec2 p;
        // A path becomes a point before the pointer goes down, so a failed lookup leaves no press
        // behind.
        if (a.size() == 1)
            p = pointOf(a[0]);
        else if (a.size() == 2)
            p = {static_cast<float>(number(a[0], "X")), static_cast<float>(number(a[1], "Y"))};
        else
            throw CommandError("usage: press PATH | press X Y");
        hooks().pointerDown(p);
        pointerHeld_ = true;
        stepFrames(1);
    });
    addCommand("move", "move X Y", [this](const Args& a, std::ostream&) {
        need(hooks().pointerMove, "pointer input");
        expectArgs(a, 2, "move X Y");
        hooks().pointerMove({static_cast<float>(number(a[0], "X")), static_cast<float>(number(a[1], "Y"))});
        stepFrames(1);
    });
    addCommand("release", "release", [this](const Args& a, std::ostream&) {
        need(hooks().pointerUp, "pointer input");
        expectArgs(a, 0, "release");
        hooks().pointerUp();
        pointerHeld_ = false;
        stepFrames(1);
    });
    addCommand("tap", "tap PATH", [this](const Args& a, std::ostream&) {
        need(hooks().pointerDown, "pointer input");
        expectArgs(a, 1, "tap PATH");
        // Looked up once, before the press, so it does not matter if the press moves or removes
        // the object. The frame between down and up lets the engine run with the pointer held.
        const Vec2 p = pointOf(a[0]);
        hooks().pointerDown(p);
        stepFrames(1);
        hooks().pointerUp();
        stepFrames(1);
    });
    addCommand("drag", "drag PATH PATH | drag X1 Y1 X2 Y2 SECONDS", [this](const Args& a, std::ostream&) { drag(a); });
}

// "drag PATH PATH" is a quick swipe (12 frames); "drag X1 Y1 X2 Y2 SECONDS" moves the
// pointer at an even pace, one step a frame, and releases on the frame after.
void AutomationDriver::drag(const Args& a) {
    need(hooks().pointerDown, "pointer input");
    Vec2 from;
    Vec2 to;
    int steps = 12;
    if (a.size() == 2) {
        from = pointOf(a[0]);
        to = pointOf(a[1]);
    } else if (a.size() == 5) {
        from = {static_cast<float>(number(a[0], "X1")), static_cast<float>(number(a[1], "Y1"))};
        to = {static_cast<float>(number(a[2], "X2")), static_cast<float>(number(a[3], "Y2"))};
        const double seconds = number(a[4], "SECONDS");
        if (seconds <= 0) throw CommandError("SECONDS must be positive");
        // One move for each frame at 60 a second: 0.5 s gives 30 moves. 0.001 s rounds to 0 and is
        // raised to 1, which also keeps the division below from dividing by zero.
        steps = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    } else {
        throw CommandError("usage: drag PATH PATH | drag X1 Y1 X2 Y2 SECONDS");
    }
    hooks().pointerDown(from);
    stepFrames(1);
    for (int i = 1; i <= steps; ++i) {
        // i starts at 1, so the first move already leaves the start, and the last has a factor of
        // 1 and lands on the target. With 12 steps the third move is a quarter of the way.
        hooks().pointerMove(Vec2::lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
        stepFrames(1);
    }
    hooks().pointerUp();
    stepFrames(1);
}

// Keys, app events and pictures of the screen.
void AutomationDriver::registerDevice() {
    addCommand("back", "back", [this](const Args& a, std::ostream&) {
        need(hooks().back, "the back key");
        expectArgs(a, 0, "back");
        hooks().back();
        stepFrames(1);
    });
    addCommand("key", "key NAME down|up", [this](const Args& a, std::ostream&) {
        need(hooks().key, "keyboard input");
        expectArgs(a, 2, "key NAME down|up");
        // The hook gets only a bool, so without this test a mistyped word would count as up.
        if (a[1] != "down" && a[1] != "up") throw CommandError("usage: key NAME down|up");
        if (!hooks().key(a[0], a[1] == "down")) throw CommandError("unknown key \"" + a[0] + "\"");
        stepFrames(1);
    });
    addCommand("app", "app pause|resume|focus|blur", [this](const Args& a, std::ostream&) {
        need(hooks().appEvent, "app events");
        expectArgs(a, 1, "app pause|resume|focus|blur");
        if (!hooks().appEvent(a[0])) throw CommandError("usage: app pause|resume|focus|blur");
        stepFrames(1);
    });
    addCommand("screenshot", "screenshot FILE.png", [this](const Args& a, std::ostream&) {
        need(hooks().screenshot, "drawing");
        expectArgs(a, 1, "screenshot FILE.png");
        // A relative file goes under the data folder, with every other file the run writes.
        const std::filesystem::path file = engine_.dataFolder() / a[0];
        std::string error;
        if (!hooks().screenshot(file.string(), error)) throw CommandError("screenshot failed: " + error);
    });
}

// Questions about the scene and the log; they print one answer a line.
void AutomationDriver::registerQueries() {
    addCommand("text", "text PATH", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 1, "text PATH");
        GameObject& o = resolve(a[0]);
        const json f = fieldsOf(o);
        // Components come in order of type name, the order of a json object's keys, not in the
        // order they were added, so with several text fields the first type name decides.
        for (const auto& [type, fields] : f.items())
            if (fields.contains("text") && fields["text"].is_string()) {
                out << fields["text"].get<std::string>() << "\n";
                return;
            }
        throw CommandError("\"" + o.path() + "\" has no text");
    });
    addCommand("get", "get PATH Component.field", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 2, "get PATH Component.field");
        GameObject& o = resolve(a[0]);
        // Split at the first dot: "Label.a.b" asks Label for the field "a.b".
        const auto dot = a[1].find('.');
        if (dot == std::string::npos) throw CommandError("usage: get PATH Component.field");
        const json f = fieldsOf(o);
        const std::string type = a[1].substr(0, dot), field = a[1].substr(dot + 1);
        if (!f.contains(type)) throw CommandError("\"" + o.path() + "\" has no " + type);
        if (!f[type].contains(field)) throw CommandError(type + " has no field \"" + field + "\"");
        const json& v = f[type][field];
        // Strings are printed without JSON quotes, so that expect can compare them as typed; other
        // values keep their JSON form, such as true or [1,2].
        out << (v.is_string() ? v.get<std::string>() : v.dump()) << "\n";
    });
    addCommand("active", "active PATH", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 1, "active PATH");
        out << (resolve(a[0]).activeInHierarchy() ? "true" : "false") << "\n";
    });
    addCommand("shown", "shown PATH", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 1, "shown PATH");
        GameObject& o = resolve(a[0]);
        const Canvas* c = o.getComponent<Canvas>();
        if (!c) throw CommandError("\"" + o.path() + "\" has no drawing surface");
        out << (c->drawn() && o.activeInHierarchy() ? "true" : "false") << "\n";
    });
    addCommand("find", "find NAME", [this](const Args& a, std::ostream& out) {
        expectArgs(a, 1, "find NAME");
        // No match prints nothing and is not an error, so "expect find Popup =" checks that an
        // object is absent.
        for (GameObject* o : matches(a[0])) out << o->path() << "\n";
    });
    addCommand("log", "log TEXT... (checks that a log line containing TEXT was written)",
               [](const Args& a, std::ostream&) {
                   if (a.empty()) throw CommandError("usage: log TEXT...");
                   std::string text;
                   // split() has dropped repeated spaces, so the words are joined by single ones,
                   // and a log line with two spaces inside the wanted text is not found.
                   for (const auto& s : a) text += (text.empty() ? "" : " ") + s;
                   if (!Log::Contains(text)) throw CommandError("no log line contains \"" + text + "\"");
               });
}

// One JSON object: the engine's time, then what the game adds (addStateProvider).
json AutomationDriver::stateLine() const {
    json s = json::object();
    s["timeScale"] = engine_.time().timeScale();
    s["frame"] = engine_.time().frameCount();
    // Providers run in the order they were added and share one object, so a later one can
    // overwrite an earlier key.
    for (const auto& p : stateProviders_) p(s);
    return s;
}

const AutomationDriver::Handler& AutomationDriver::command(const std::string& name) const {
    const auto it = commands_.find(name);
    if (it == commands_.end()) throw CommandError("unknown command \"" + name + "\"");
    return it->second.handler;
}

// "expect QUERY = EXPECTED" compares the query's output (lines joined by "|");
// "expect QUERY ~ TEXT" checks that it contains TEXT.
void AutomationDriver::expect(const std::string& line) {
    // The separator that comes first decides, so the expected text may hold the other: "expect
    // text Title ~ a = b" looks for "a = b".
    std::size_t sep = line.find(" = ");
    bool contains = false;
    if (const std::size_t tilde = line.find(" ~ ");
        tilde != std::string::npos && (sep == std::string::npos || tilde < sep)) {
        sep = tilde;
        contains = true;
    }
    // execute() has trimmed the line, so an expectation of empty output ends in " =" without the
    // second space. sep + 3 then passes the size and expected stays empty.
    if (sep == std::string::npos && line.size() >= 2 && line.compare(line.size() - 2, 2, " =") == 0)
        sep = line.size() - 2;
    if (sep == std::string::npos) throw CommandError("usage: expect QUERY = EXPECTED | expect QUERY ~ TEXT");
    const std::string query = trim(line.substr(7, sep - 7));
    const std::string expected = sep + 3 <= line.size() ? trim(line.substr(sep + 3)) : std::string();
    const std::vector<std::string> words = split(query, ' ');
    if (words.empty()) throw CommandError("usage: expect QUERY = EXPECTED | expect QUERY ~ TEXT");
    std::ostringstream captured;
    command(words[0])(Args(words.begin() + 1, words.end()), captured);
    std::string got = trim(captured.str());
    // Trimming removed the last newline, so only those between answers become bars: "A/Buy" and
    // "B/Buy" on two lines compare as "A/Buy|B/Buy".
    std::replace(got.begin(), got.end(), '\n', '|');
    const bool ok = contains ? got.find(expected) != std::string::npos : got == expected;
    if (!ok)
        throw CommandError(std::string(contains ? "expected output containing \"" : "expected \"") + expected +
                           "\" from \"" + query + "\", got \"" + got + "\"");
    out_ << got << "\n";
}

void AutomationDriver::execute(std::string_view rawLine) {
    const std::string line = trim(rawLine);
    if (line.empty() || line[0] == '#') return;
    // Taken before the words are split, since splitting would lose repeated spaces in the expected
    // text.
    if (line.rfind("expect ", 0) == 0) {
        expect(line);
        return;
    }
    const std::vector<std::string> words = split(line, ' ');
    command(words[0])(Args(words.begin() + 1, words.end()), out_);
    out_.flush();
}

bool AutomationDriver::run(std::istream& script, const std::string& label) {
    std::string line;
    int number = 0;
    while (!quit_ && !engine_.quitRequested() && std::getline(script, line)) {
        // Blank lines and comments count too, so the number in a message is the line's place in
        // the script.
        ++number;
        try {
            execute(line);
        } catch (const CommandError& e) {
            // Earlier answers go out before the message, so the two streams read in order on a
            // shared terminal.
            out_.flush();
            err_ << label << ":" << number << ": " << e.what() << "\n";
            return false;
        } catch (const std::exception& e) {
            out_.flush();
            err_ << label << ":" << number << ": " << e.what() << "\n";
            return false;
        }
    }
    return true;
}

}  // namespace platform
