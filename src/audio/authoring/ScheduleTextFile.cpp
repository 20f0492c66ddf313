#include "audio/authoring/ScheduleTextFile.h"

#include <stdexcept>

#include "story/content/StringUtils.h"

namespace Nomvale {
namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

ScheduleTextFile ScheduleTextFile::Parse(std::string_view text) {
    ScheduleTextFile file;
    bool haveColours = false;
    bool inPage = false;
    const std::vector<std::string> lines = Utils::Split(text, '\n');
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string line = lines[i];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        const std::string_view heading = trim(line);
        if (!heading.empty() && heading.front() == '#') {
            const std::string_view body = trim(heading.substr(1));
            if (body.rfind("Colours:", 0) == 0) {
                file.marbleTypes.clear();
                for (const std::string& name : Utils::Split(trim(body.substr(8)), ' ')) {
                    if (name.empty()) continue;
                    const auto type = ParseMarbleType(name);
                    if (!type) throw std::runtime_error(where + "unknown colour \"" + name + "\"");
                    file.marbleTypes.push_back(*type);
                }
                haveColours = true;
            } else if (body.rfind("Page", 0) == 0) {
                file.strs.emplace_back();
                inPage = true;
            }
            continue;
        }
        if (!inPage) {
            if (!heading.empty()) throw std::runtime_error(where + "text before the first \"# Page\" heading");
            continue;
        }
        std::string& page = file.strs.back();
        page += (page.empty() ? "" : "\n") + line;
    }
    if (!haveColours) throw std::runtime_error("no \"# Colours:\" line");
    for (std::string& page : file.strs)
        while (!page.empty() && (page.back() == '\n' || page.back() == ' ')) page.pop_back();
    return file;
}

}  // namespace Nomvale
