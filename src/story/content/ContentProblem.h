#pragma once
// One thing wrong with the content, located by file (as shown to people, e.g.
// "content/records/StorySoundObject.json") and field path (e.g.
// "storyWiseData[2].GameSounds[1].marbleAssets"); the field is empty for whole-file
// problems. The same FileProblem every data-file reader reports. ContentError carries
// every problem found by one load.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/serialize/FileProblem.h"

namespace Nomvale {

using ContentProblem = platform::FileProblem;

class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<ContentProblem> problems)
        : std::runtime_error(Describe(problems)), problems_(std::move(problems)) {}

    const std::vector<ContentProblem>& problems() const { return problems_; }

    // All problems, one per line.
    static std::string Describe(const std::vector<ContentProblem>& problems) {
        return platform::describeProblems(problems);
    }

private:
    std::vector<ContentProblem> problems_;
};

}  // namespace Nomvale
