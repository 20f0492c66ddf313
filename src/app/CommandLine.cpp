/*
 * Turns the argument list into the fields of CommandLine in one pass from left to right. parse
 * matches each argument against the known options, takes the next one as a value where needed, and
 * stops at the first error. Rules between options wait for optionsAgree after the loop, so the
 * order in which the options are given does not matter to them.
 */
#include "app/CommandLine.h"

#include <charconv>

namespace Nomvale {
namespace {
// True only when the whole of s is one number that fits T. from_chars takes no leading space or
// plus, and p must reach the end, so "12x" fails with p at the x. Empty or overflowing text fails
// through ec.
template <class T>
bool toNumber(const std::string& s, T& out) {
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
// The value of `option`, a whole number not below 0, into `out`; false with `error` set.
template <class T>
bool wholeNumber(const std::string& option, const std::string& value, T& out, std::string& error) {
    // A negative number is stored before it is rejected: "-5" for --frames leaves -5 in out. For
    // an unsigned T the minus sign already fails in toNumber.
    if (toNumber(value, out) && out >= T{0}) return true;
    error = option + " needs a whole number, not \"" + value + "\"";
    return false;
}
}  // namespace

const char* CommandLine::usage() {
    return "usage: nomvale [options]\n"
           "  --headless          no window and no audio device; fixed 1/60 s clock\n"
           "  --script FILE|-     run automation commands from FILE (or stdin), then quit\n"
           "  --seed N            seed of the random source (repeatable runs)\n"
           "  --data-dir DIR      folder for every file the game writes (settings, collection)\n"
           "  --fresh             start with no saved settings or collection in the data folder\n"
           "  --size WxH          window (or headless surface) size in pixels (default 1280x720)\n"
           "  --fullscreen        start fullscreen\n"
           "  --scene NAME|FILE   a named scene (game, showcase, the demos) or a FILE.json under the\n"
           "                      content folder (default scenes/game.json)\n"
           "  --scene list        the named scenes, then quit\n"
           "  --content DIR       content folder\n"
           "  --frames N          run N frames, then quit (benchmarks; headless default: 1)\n"
           "  --check             load every scene, string table and picture of the content as the\n"
           "                      game does, list what is wrong, then quit (exit 0 when nothing is)\n"
           "  --monkey N          send N random events (taps, drags, back, pauses, waits, settings)\n"
           "                      and check the game's invariants after each; exit 1 at the first\n"
           "                      failure (with --seed S the same events again)\n"
           "  --monkey-script FILE  also write the monkey's events to FILE as an automation script\n"
           "  --help              this text\n";
}

// args must not hold the program name, which would fail as an unknown option. After false the
// object is only partly filled.
bool CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i makes the loop skip the value, while a still refers to the option's name
            // for later messages. The value may look like anything, which lets "-" through for
            // --script.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            headless = true;
        else if (a == "--fullscreen")
            fullscreen = true;
        else if (a == "--fresh")
            fresh = true;
        else if (a == "--check")
            check = true;
        else if (a == "--help" || a == "-h")
            help = true;
        else if (a == "--script") {
            if (!value(script)) return false;
        } else if (a == "--data-dir") {
            if (!value(dataDir)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--content") {
            if (!value(contentDir)) return false;
        } else if (a == "--seed") {
            // Parsed into a local so that seed stays unset until the number is good; a seed of 0
            // differs from no seed.
            std::uint64_t n = 0;
            if (!value(v) || !wholeNumber(a, v, n, error)) return false;
            seed = n;
        } else if (a == "--frames") {
            if (!value(v) || !wholeNumber(a, v, frames, error)) return false;
        } else if (a == "--monkey") {
            if (!value(v) || !wholeNumber(a, v, monkey, error)) return false;
        } else if (a == "--monkey-script") {
            if (!value(monkeyScript)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            // For "1280x720" x is 4, giving "1280" and "720". Only the first x splits, so
            // "64x64x2" leaves "64x2" for the height, which toNumber rejects.
            const auto x = v.find('x');
            if (x == std::string::npos || !toNumber(v.substr(0, x), width) || !toNumber(v.substr(x + 1), height) ||
                width < 64 || height < 64) {
                error = "--size needs WIDTHxHEIGHT (at least 64x64), not \"" + v + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return optionsAgree(error);
}

// error must be empty on entry, as the result is read from it. The two messages cannot overwrite
// each other: one needs monkey at 0 or more, the other below 0.
bool CommandLine::optionsAgree(std::string& error) const {
    if (monkey >= 0 && !script.empty()) error = "--monkey and --script cannot be used together";
    if (!monkeyScript.empty() && monkey < 0) error = "--monkey-script needs --monkey";
    return error.empty();
}

}  // namespace Nomvale
