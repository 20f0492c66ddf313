#pragma once
// The game binary's command line: `nomvale [--headless] [--script FILE|-] [--seed N]
// [--data-dir DIR] [--fresh] [--size WxH] [--fullscreen] [--scene NAME|FILE|list] [--frames N]
// [--check] [--monkey N [--monkey-script FILE]]`.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Nomvale {

struct CommandLine {
    bool headless = false;
    std::string script;  // "" none, "-" stdin
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    bool fresh = false;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string scene = "scenes/game.json";  // a scene name, a FILE.json, or "list" (SceneCatalogue.h)
    std::string contentDir;
    int frames = -1;     // headless without a script: frames to run (-1: until quit)
    bool check = false;  // check the content (GameContentCheck), then quit
    long monkey = -1;    // random events to send (-1: no monkey run)
    std::string monkeyScript;
    bool help = false;

    // Parses argv; on a bad argument returns false with `error` set.
    bool parse(const std::vector<std::string>& args, std::string& error);
    static const char* usage();

private:
    // False, with `error` set, for options that cannot go together.
    bool optionsAgree(std::string& error) const;
};

}  // namespace Nomvale
