#pragma once
// A text file under content/, read whole at start.

#include <string>

namespace platform {

class TextAsset {
public:
    std::string name;  // file name without extension
    std::string path;  // path under the content folder
    std::string text;
};

}  // namespace platform
