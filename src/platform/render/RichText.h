#pragma once
// Rich-text markup of labels: <color=#RRGGBB> or <color=#RRGGBBAA> (or a colour name:
// red, green, blue, yellow, white, black, orange, purple) … </color>, <b> … </b> and
// <i> … </i>, nested. Anything else, including a tag that is not closed, is shown as
// written. Parsing yields one styled character per code point.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

enum FontFace : std::uint8_t { kRegular = 0, kBold = 1, kItalic = 2, kBoldItalic = 3 };

struct StyledChar {
    char32_t code = 0;
    std::uint8_t face = kRegular;  // FontFace bits over the label's own style
    bool coloured = false;         // inside a colour tag
    Color color;                   // the tag's colour when coloured
};

class RichText {
public:
    // Parses `text`; with markup off, every character is plain. `baseFace` is the label's style.
    static void parse(std::string_view text, bool markup, std::uint8_t baseFace, std::vector<StyledChar>& out);
    // The text without its tags.
    static std::string stripTags(std::string_view text);
    // Decodes one UTF-8 code point at `i` (advancing it); invalid bytes give U+FFFD.
    static char32_t decodeUtf8(std::string_view text, std::size_t& i);
    static void appendUtf8(std::string& out, char32_t code);
};

}  // namespace platform
