/*
 * Turns problems into text for people: one line for each problem, joined into one string or kept
 * as a list.
 */
#include "platform/serialize/FileProblem.h"

namespace platform {

std::string FileProblem::toString() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    for (const std::string* part : {&object, &field})
        if (!part->empty()) s += (s.empty() ? "" : ": ") + *part;
    return s + (s.empty() ? "" : ": ") + message;
}

std::string describeProblems(const std::vector<FileProblem>& problems) {
    std::string text;
    for (const FileProblem& p : problems) text += (text.empty() ? "" : "\n") + p.toString();
    return text;
}

std::vector<std::string> problemLines(const std::vector<FileProblem>& problems) {
    std::vector<std::string> lines;
    lines.reserve(problems.size());
    for (const FileProblem& p : problems) lines.push_back(p.toString());
    return lines;
}

}  // namespace platform
