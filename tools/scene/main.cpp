// nomvale-scene: writes scene, screen and template files in their canonical form
// (SceneFormatter), or with --check lists the files that are not in it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "platform/Engine.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Transform.h"
#include "platform/serialize/JsonFields.h"
#include "platform/serialize/JsonLayout.h"
#include "platform/serialize/SceneFormatter.h"
#include "platform/serialize/SceneLoader.h"

namespace fs = std::filesystem;

namespace {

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

std::vector<fs::path> sceneFiles(const std::vector<fs::path>& roots) {
    std::vector<fs::path> files;
    for (const fs::path& root : roots) {
        if (fs::is_directory(root)) {
            std::vector<fs::path> found;
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file() && e.path().extension() == ".json") found.push_back(e.path());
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
        const fs::path relative = fs::weakly_canonical(file).lexically_relative(fs::weakly_canonical(base));
        if (!relative.empty() && *relative.begin() != "..") return relative.generic_string();
    }
    return file.generic_string();
}

nlohmann::ordered_json fieldsOf(platform::Component& c) {
    platform::JsonFieldWriter w([](platform::GameObject* t) -> nlohmann::json {
        return t ? nlohmann::json(t->path()) : nlohmann::json(nullptr);
    });
    c.visitFields(w);
    return w.result();
}

nlohmann::ordered_json dumpObject(platform::GameObject& o) {
    nlohmann::ordered_json out = {
        {"name", o.name()}, {"active", o.activeSelf()}, {"tag", o.tag()}, {"transform", fieldsOf(o.transform())}};
    out["transform"]["type"] = std::string(o.transform().typeName());
    nlohmann::ordered_json components = nlohmann::ordered_json::array();
    for (const auto& c : o.components()) {
        if (c.get() == &o.transform()) continue;
        nlohmann::ordered_json entry = {{"type", std::string(c->typeName())}, {"enabled", c->enabled()}};
        entry["fields"] = fieldsOf(*c);
        components.push_back(std::move(entry));
    }
    out["components"] = std::move(components);
    nlohmann::ordered_json children = nlohmann::ordered_json::array();
    for (const auto& child : o.children()) children.push_back(dumpObject(*child));
    out["children"] = std::move(children);
    return out;
}

int dump(platform::Engine& engine, const fs::path& file, const fs::path& content) {
    std::ifstream in(file, std::ios::binary);
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        std::cerr << file.string() << ": " << e.what() << "\n";
        return 1;
    }
    if (!doc.contains("objects") && !doc.contains("templates")) doc = {{"objects", nlohmann::json::array({doc})}};
    platform::SceneLoader loader(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    if (!loader.loadDocument(doc, labelFor(file, content))) {
        for (const std::string& e : loader.errors()) std::cerr << e << "\n";
        return 1;
    }
    nlohmann::ordered_json out = {{"objects", nlohmann::ordered_json::array()},
                                  {"templates", nlohmann::ordered_json::array()}};
    for (const auto& o : engine.scene().root().children()) out["objects"].push_back(dumpObject(*o));
    for (const auto& o : engine.scene().templates().children())
        if (o->name() != "defaults" && o->name() != "rectDefaults") out["templates"].push_back(dumpObject(*o));
    std::cout << Nomvale::JsonLayout::Dump(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false, dumping = false;
    fs::path content;
    std::vector<fs::path> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--check") {
            check = true;
        } else if (arg == "--dump") {
            dumping = true;
        } else if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "nomvale-scene: unknown option " << arg << "\n" << kUsage;
            return 2;
        } else {
            paths.emplace_back(arg);
        }
    }
    if (content.empty()) content = platform::AssetStore::defaultContentRoot();
    if (paths.empty() && !dumping) {
        const fs::path repo = content.parent_path();
        paths = {content / "scenes", content / "templates", content / "test" / "scene.json",
                 repo / "tests" / "data" / "scenes"};
        paths.erase(std::remove_if(paths.begin(), paths.end(), [](const fs::path& p) { return !fs::exists(p); }),
                    paths.end());
    }

    platform::Log::SetEcho(true, platform::LogLevel::Warning);
    platform::EngineOptions options;
    options.headless = true;
    options.volatileSettings = true;
    options.contentDir = content;
    options.dataDir = fs::temp_directory_path() / ("nomvale-scene-" + std::to_string(::getpid()));
    platform::Engine engine(options, std::make_unique<platform::FixedClock>());
    platform::PlatformConfig config;
    config.headless = true;
    std::string error;
    if (!platform::installPlatform(engine, config, error)) {
        std::cerr << "nomvale-scene: " << error << "\n";
        return 1;
    }
    Nomvale::RegisterGameComponents();
    if (dumping) {
        if (paths.size() != 1 || check) {
            std::cerr << kUsage;
            return 2;
        }
        const int rc = dump(engine, paths.front(), content);
        fs::remove_all(options.dataDir);
        return rc;
    }

    platform::SceneFormatter formatter(engine.scene(), engine.assets(), platform::ComponentRegistry::global());
    int problems = 0, changed = 0;
    const std::vector<fs::path> files = sceneFiles(paths);
    for (const fs::path& file : files) {
        const std::string label = labelFor(file, content);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json doc;
        try {
            if (!in) throw std::runtime_error("cannot open the file");
            doc = nlohmann::json::parse(text.str());
        } catch (const std::exception& e) {
            std::cerr << label << ": " << e.what() << "\n";
            ++problems;
            continue;
        }
        const std::optional<std::string> canonical = formatter.format(doc, label);
        if (!canonical) {
            for (const std::string& e : formatter.errors()) std::cerr << e << "\n";
            ++problems;
            continue;
        }
        if (*canonical == text.str()) continue;
        ++changed;
        if (check) {
            std::cout << label << ": not in canonical form\n";
        } else {
            Nomvale::JsonLayout::WriteIfChanged(file.string(), *canonical);
            std::cout << label << ": formatted\n";
        }
    }
    if (check && changed)
        std::cout << changed << " file(s) not in canonical form; run tools/scene/format.sh to format them\n";
    std::cout << files.size() << " scene file(s), " << changed << (check ? " to format" : " formatted") << ", "
              << problems << " with problems\n";
    fs::remove_all(options.dataDir);
    return problems || (check && changed) ? 1 : 0;
}
