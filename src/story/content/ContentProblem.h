#pragma once
// One thing wrong with the content, located by file (as shown to people, e.g.
// "content/records/StorySoundObject.json") and field path (e.g.
// "storyWiseData[2].GameSounds[1].marbleAssets"); the field is empty for whole-file
// problems. ContentError carries every problem found by one load.

#include <stdexcept>
#include <string>
#include <vector>

namespace Nomvale {

struct ContentProblem {
    std::string file;
    std::string field;
    std::string message;

    std::string ToString() const { return file + ": " + (field.empty() ? "" : field + ": ") + message; }
};

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems)
        : std::runtime_error(Describe(problems)), problems_(std::move(problems)) {}

    const std::vector<ContentProblem>& problems() const { return problems_; }

    // All problems, one per line.
    static std::string Describe(const std::vector<ContentProblem>& problems) {
        std::string text;
        for (const ContentProblem& p : problems) text += (text.empty() ? "" : "\n") + p.ToString();
        return text;
    }

private:
    std::vector<ContentProblem> problems_;
};

}  // namespace Nomvale
