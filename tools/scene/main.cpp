// nomvale-scene: writes scene, screen and template files in their canonical form
// (SceneFormatter), or with --check lists the files that are not in it.

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/serialize/DataReader.h"
#include "platform/serialize/JsonLayout.h"
#include "platform/serialize/ObjectDump.h"
#include "platform/serialize/SceneFormatter.h"
#include "platform/serialize/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

// Goes to stdout with status 0 for --help, and to stderr with status 2 when parseArgs() refuses
// the arguments.
const char* const kUsage =
    "usage: nomvale-scene [--check] [--content DIR] [FILE|FOLDER...]\n"
    "Writes scene, screen and template files (.json) in their canonical form: one layout, fields\n"
    "in declaration order, default values left out. With --check, changes nothing and lists the\n"
    "files that are not in canonical form (exit 1 if any). Without paths: every scene file of the\n"
    "repository (content/scenes/, content/templates/, content/test/scene.json, tests/data/scenes/).\n"
    "Template paths in instances are relative to the content folder (default: the game's).\n"
    "       nomvale-scene --dump [--content DIR] FILE\n"
    "Loads FILE as the game does (instances and includes expanded) and prints every object with\n"
    "every declared field, for reading what a file makes or comparing two versions of it.\n";

// Expands folders recursively, taking only .json files. A path that is not a folder is passed on
// as given, whatever its extension and even if it does not exist, so the error appears when it is
// read. A file reached through two roots is listed twice.
std::vector<fs::path> sceneFiles(const std::vector<fs::path>& roots) {
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        if (fs::is_directory(root)) {
            std::vector<fs::path> found;
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
            // Directory iteration has no specified order; sorting keeps the output the same
            // between runs. Only the files of one folder are sorted, so the roots stay in the
            // order given.
            std::sort(found.begin(), found.end());
            files.insert(files.end(), found.begin(), found.end());
        } else {
            files.push_back(root);
        }
    }
    return files;
}

// The file's name in messages: relative to the content folder, or else to the
// repository, when inside it.
std::string labelFor(const fs::path& file, const fs::path& content) {
    for (const fs::path& base : {content, content.parent_path()}) {
        // lexically_relative() compares only the path text, so both sides are made canonical
        // first. With content /repo/content, /repo/content/scenes/a.json becomes scenes/a.json,
        // while /repo/tests/b.json gives ../tests/b.json, is refused for the leading "..", and
        // becomes tests/b.json on the second pass.
        const fs::path relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(base));
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return file.generic_string();
}

// Loads into the engine's own scene and then walks that scene. Output is written only at the end,
// so a file that fails to load leaves stdout empty.
int dump(platform::Engine& engine, const fs::path& file, const fs::path& content) {
    std::vector<platform::FileProblem> problems;
    platform::DataReader reader(labelFor(file, content), problems);
    const std::optional<std::string> text = reader.readText(file);
    std::optional<nlohmann::json> parsed = text ? reader.parseJson(*text) : std::nullopt;
    if (!parsed) {
        std::cerr << platform::describeProblems(problems) << "\n";
        return 1;
    }
    nlohmann::json doc = std::move(*parsed);
    // A document with neither key is taken as one single object and wrapped: {"name": "A"} becomes
    // {"objects": [{"name": "A"}]}. The explicit array() makes a one-element array.
    if (!doc.contains("objects") && !doc.contains("templates")) doc = {{"objects", nlohmann::json::array({doc})}};
    platform::SceneLoader loader(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    if (!loader.loadDocument(doc, labelFor(file, content))) {
        for (const std::string& e : loader.errors()) std::cerr << e << "\n";
        return 1;
    }
    // ordered_json keeps keys in insertion order, where plain json would sort them. Both arrays
    // are created up front, so they are printed even when empty.
    nlohmann::ordered_json out = {{"objects", nlohmann::ordered_json::array()},
                                  {"templates", nlohmann::ordered_json::array()}};
    for (const auto& o : engine.scene().root().children()) out["objects"].push_back(platform::dumpObject(*o));
    // These two are left out by name alone.
    for (const auto& o : engine.scene().templates().children())
        if (o->name() != "defaults" && o->name() != "rectDefaults")
            out["templates"].push_back(platform::dumpObject(*o));
    std::cout << Nomvale::JsonLayout::Dump(out);
    return 0;
}

struct Options {
    bool check = false;
    bool dump = false;
    bool help = false;
    fs::path content;
    std::vector<fs::path> paths;
};

// False (after saying why) for an unknown option.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--check") {
            o.check = true;
        } else if (arg == "--dump") {
            o.dump = true;
        } else if (arg == "--content" && i + 1 < argc) {
            // Takes the next argument as the value and skips it in the loop. A --content in last
            // place has no value and is reported below as an unknown option.
            o.content = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "nomvale-scene: unknown option " << arg << "\n";
            return false;
        } else {
            o.paths.emplace_back(arg);
        }
    }
    // Done after the loop so that --content may follow the paths, and before the default paths,
    // which are built from it.
    if (o.content.empty()) o.content = platform::AssetStore::defaultContentRoot();
    if (o.paths.empty() && !o.dump) {
        const fs::path repo = o.content.parent_path();
        // Missing entries are dropped here because sceneFiles() would pass them on as files to
        // read.
        for (const fs::path& p : {o.content / "scenes", o.content / "templates", o.content / "test" / "scene.json",
                                  repo / "tests" / "data" / "scenes"})
            if (fs::exists(p)) o.paths.push_back(p);
    }
    // A dump needs exactly one path and excludes --check. No reason is printed for this case;
    // main() shows the usage text.
    return !(o.dump && (o.paths.size() != 1 || o.check));
}

// Formats (or with `check` only compares) every file; 1 when one had problems or, when
// checking, was not in canonical form.
int formatFiles(platform::Engine& engine, const Options& o) {
    platform::SceneFormatter formatter(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    // A file counts in at most one of these: one with problems is skipped before the comparison.
    int problems = 0, changed = 0;
    const std::vector<fs::path> files = sceneFiles(o.paths);
    for (const fs::path& file : files) {
        const std::string label = labelFor(file, o.content);
        std::vector<platform::FileProblem> unreadable;
        platform::DataReader reader(label, unreadable);
        const std::optional<std::string> text = reader.readText(file);
        const std::optional<nlohmann::json> doc = text ? reader.parseJson(*text) : std::nullopt;
        // Each step runs only if the one before gave a value, so a canonical text implies that
        // `text` and `doc` are set too.
        const std::optional<std::string> canonical = doc ? formatter.format(*doc, label) : std::nullopt;
        if (!canonical) {
            // `doc` tells which step failed: without it the problems came from reading or parsing,
            // with it from the formatter. The file is left as it is and the loop goes on to the
            // next.
            std::cerr << platform::describeProblems(doc ? formatter.problems() : unreadable) << "\n";
            ++problems;
            continue;
        }
        // Compares the whole text, so a difference in whitespace alone counts as a change.
        if (*canonical == *text) continue;
        ++changed;
        if (o.check) {
            std::cout << label << ": not in canonical form\n";
        } else {
            Nomvale::JsonLayout::WriteIfChanged(file.string(), *canonical);
            std::cout << label << ": formatted\n";
        }
    }
    if (o.check && changed)
        std::cout << changed << " file(s) not in canonical form; run tools/scene/format.sh to format them\n";
    std::cout << files.size() << " scene file(s), " << changed << (o.check ? " to format" : " formatted") << ", "
              << problems << " with problems\n";
    // The condition is the whole || expression. With 3 changed files and no problems the status is
    // 1 under --check, but 0 when they were formatted.
    return problems || (o.check && changed) ? 1 : 0;
}

int run(const Options& o) {
    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    platform::EngineOptions options;
    options.headless = true;
    options.volatileSettings = true;
    options.contentDir = o.content;
    // The process id gives runs at the same time separate data folders.
    options.dataDir = fs::temp_directory_path() / ("nomvale-scene-" + std::to_string(::getpid()));
    // Stays 1 when installPlatform() fails.
    int rc = 1;
    {
        // The inner block destroys the engine before its data folder is removed below.
        platform::Engine engine(options, std::make_unique<platform::FixedClock>());
        platform::PlatformConfig config;
        config.headless = true;
        std::string error;
        if (!platform::installPlatform(engine, config, error)) {
            std::cerr << "nomvale-scene: " << error << "\n";
        } else {
            // Must come before dump() and formatFiles(), which give the global component registry
            // to the loader and the formatter.
            Nomvale::RegisterGameComponents();
            rc = o.dump ? dump(engine, o.paths.front(), o.content) : formatFiles(engine, o);
        }
    }
    std::error_code ignored;
    // The error_code overload does not throw, so a failed cleanup leaves the result of the run as
    // it is.
    fs::remove_all(options.dataDir, ignored);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    // The std::filesystem calls without an error_code throw on failure, for instance on a folder
    // that cannot be opened; that ends here as status 1 with a message.
    try {
        Options o;
        if (!parseArgs(argc, argv, o)) {
            std::cerr << kUsage;
            return 2;
        }
        // Answered before run(), so asking for help starts no engine and creates no data folder.
        if (o.help) {
            std::cout << kUsage;
            return 0;
        }
        return run(o);
    } catch (const std::exception& e) {
        std::cerr << "nomvale-scene: " << e.what() << "\n";
        return 1;
    }
}
