#pragma once
// One thing wrong in a data file, located the same way by every reader: the file (as shown
// to people, e.g. "scenes/home.json"), the 1-based line for text formats (0 when unknown),
// the scene object path when the file describes objects, and the field path inside it
// (e.g. "Screen.entries[0].colour", "storyWiseData[2].GameSounds"). Shown as
//   file[:line]: [object: ][field: ]message
// Readers collect every problem they find instead of stopping at the first.

#include <string>
#include <vector>

namespace platform {

struct FileProblem {
    std::string file = {};
    int line = 0;
    std::string object = {};
    std::string field = {};
    std::string message = {};

    std::string toString() const;
};

// Every problem, one per line.
std::string describeProblems(const std::vector<FileProblem>& problems);
std::vector<std::string> problemLines(const std::vector<FileProblem>& problems);

}  // namespace platform
