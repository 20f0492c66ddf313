/*
 * Reads a schedule text line by line into colours and page texts, and edits one page inside the
 * original text. Parse and EditPage share the heading tests, so both count pages by order of
 * appearance, whatever number the heading carries. Parse is the stricter one, since EditPage
 * neither requires a colour line nor rejects text before the first page.
 */
#include "audio/authoring/ScheduleTextFile.h"

#include <stdexcept>

#include "story/content/StringUtils.h"

namespace Nomvale {
namespace {

// The result is a view into the argument, so the caller's text must outlive it and stay unchanged.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

bool isHeading(std::string_view line) {
    const std::string_view t = trim(line);
    return !t.empty() && t.front() == '#';
}

// Blanks around "#" are allowed but letter case counts: "#Page 1" opens a page, "# page 1" does
// not.
bool isPageHeading(std::string_view line) {
    if (!isHeading(line)) return false;
    return trim(trim(line).substr(1)).rfind("Page", 0) == 0;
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
        if (isHeading(line)) {
            const std::string_view body = trim(heading.substr(1));
            if (body.rfind("Colours:", 0) == 0) {
                // A later colour line replaces the earlier one instead of adding to it.
                file.marbleTypes.clear();
                for (const std::string& name : Utils::Split(trim(body.substr(8)), ' ')) {
                    if (name.empty()) continue;
                    const auto type = ParseMarbleType(name);
                    if (!type) throw std::runtime_error(where + "unknown colour \"" + name + "\"");
                    file.marbleTypes.push_back(*type);
                }
                haveColours = true;
            } else if (isPageHeading(line)) {
                file.strs.emplace_back();
                inPage = true;
            }
            // Headings of other kinds end here too and are ignored, even inside a page.
            continue;
        }
        if (!inPage) {
            if (!heading.empty()) throw std::runtime_error(where + "text before the first \"# Page\" heading");
            continue;
        }
        std::string& page = file.strs.back();
        // Blank lines at the top of a page leave no trace, because the page text is still empty
        // when the next line is added.
        page += (page.empty() ? "" : "\n") + line;
    }
    if (!haveColours) throw std::runtime_error("no \"# Colours:\" line");
    for (std::string& page : file.strs)
        while (!page.empty() && (page.back() == '\n' || page.back() == ' ')) page.pop_back();
    return file;
}

std::string ScheduleTextFile::EditPage(std::string_view text, std::size_t page,
                                       const std::function<std::string(std::string_view)>& edit) {
    std::vector<std::string> lines = Utils::Split(text, '\n');
    std::vector<std::size_t> pageLines;  // indexes of the page's text lines
    bool found = false;
    std::size_t pages = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (isPageHeading(lines[i])) ++pages;
        if (pages != page + 1) continue;
        found = true;
        if (!isHeading(lines[i])) pageLines.push_back(i);
    }
    if (!found) throw std::runtime_error("no page " + std::to_string(page + 1));
    // A page heading with no lines below it leaves nothing to edit, so edit is not called.
    if (pageLines.empty()) return std::string(text);
    std::string joined;
    for (std::size_t k = 0; k < pageLines.size(); ++k) {
        std::string line = lines[pageLines[k]];
        if (!line.empty() && line.back() == '\r') line.pop_back();
        joined += (k ? "\n" : "") + line;
    }
    const std::vector<std::string> edited = Utils::Split(edit(joined), '\n');
    // Each edited line goes back to the slot it came from, so the counts must agree.
    if (edited.size() != pageLines.size())
        throw std::runtime_error("the edit of page " + std::to_string(page + 1) + " changes its line count");
    for (std::size_t k = 0; k < pageLines.size(); ++k) {
        std::string& line = lines[pageLines[k]];
        // edit receives lines without their carriage return, so it is put back where the old line
        // had one and mixed line endings survive.
        const bool cr = !line.empty() && line.back() == '\r';
        line = edited[k] + (cr ? "\r" : "");
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += lines[i] + (i + 1 < lines.size() ? "\n" : "");
    return out;
}

}  // namespace Nomvale
