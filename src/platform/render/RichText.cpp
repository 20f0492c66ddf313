/*
 * Turns label markup into a list of styled characters and converts between UTF-8 and code points.
 * parse() walks the text once: at each '<' it asks readTag() what stands there and closedLater()
 * whether an opening tag has its partner, then either changes the current style or lets the '<'
 * through as an ordinary character. The style is a stack of colours and two counters for bold and
 * italic, copied into each character as it is emitted. stripTags() runs the same parser, so it
 * drops exactly the tags that parse() obeys.
 */
#include "platform/render/RichText.h"

#include <array>
#include <charconv>

namespace platform {
namespace {

// Two digits a channel; without the last pair alpha stays 255. "ff8000" gives 255, 128, 0, 255.
// `out` is written only on success.
bool parseHex(std::string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::array<unsigned, 4> c{0, 0, 0, 255};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        const auto r = std::from_chars(hex.data() + i * 2, hex.data() + i * 2 + 2, c[i], 16);
        // The pointer check refuses a pair such as "1g", where from_chars stops after one digit
        // without an error.
        if (r.ec != std::errc{} || r.ptr != hex.data() + i * 2 + 2) return false;
    }
    out = Color::rgb8(std::uint8_t(c[0]), std::uint8_t(c[1]), std::uint8_t(c[2]), std::uint8_t(c[3]));
    return true;
}

bool parseColour(std::string_view v, Color& out) {
    // At least two characters, so that a lone quote is not taken for both the opening and the
    // closing one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') return parseHex(v.substr(1), out);
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {{"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},
                                       {"blue", {0, 0, 1, 1}},       {"yellow", {1, 0.92f, 0.016f, 1}},
                                       {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                                       {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}};
    // Names match exactly, in lower case; any other leaves `out` alone and makes the tag plain
    // text.
    for (const Named& n : kNames)
        if (n.name == v) {
            out = n.color;
            return true;
        }
    return false;
}

enum class TagKind { None, ColourOpen, ColourClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose };

// Recognises a tag starting at text[i] == '<'; `length` is its size in bytes.
TagKind readTag(std::string_view text, std::size_t i, std::size_t& length, Color& colour) {
    // The tag ends at the first '>'. In "a < b <b>" the first '<' therefore has the body " b <b",
    // which is no tag; parse() emits that '<' alone and still finds <b> when it gets there.
    const std::size_t end = text.find('>', i);
    if (end == std::string_view::npos) return TagKind::None;
    const std::string_view body = text.substr(i + 1, end - i - 1);
    length = end - i + 1;
    if (body == "b") return TagKind::BoldOpen;
    if (body == "/b") return TagKind::BoldClose;
    if (body == "i") return TagKind::ItalicOpen;
    if (body == "/i") return TagKind::ItalicClose;
    if (body == "/color") return TagKind::ColourClose;
    if (body.rfind("color=", 0) == 0 && parseColour(body.substr(6), colour)) return TagKind::ColourOpen;
    return TagKind::None;
}

// Whether `close` follows position `from` with as many further `open…` tags balanced.
bool closedLater(std::string_view text, std::size_t from, std::string_view openPrefix, std::string_view close) {
    // The opening tag itself counts as 1. In "<b>x<b>y</b>" the outer tag goes 1, 2, 1 and is not
    // closed, while the inner one reaches 0: the outer is shown as written and the inner makes y
    // bold.
    int depth = 1;
    for (std::size_t i = text.find('<', from); i != std::string_view::npos; i = text.find('<', i + 1)) {
        if (text.compare(i, close.size(), close) == 0) {
            if (--depth == 0) return true;
        } else if (text.compare(i, openPrefix.size(), openPrefix) == 0) {
            ++depth;
        }
    }
    return false;
}

}  // namespace

// Needs i < s.size(). It moves on by at least one byte whatever it finds, which is what lets
// parse() reach the end of broken text.
char32_t RichText::decodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else
        return 0xFFFD;
    for (int k = 0; k < extra; ++k) {
        // The byte that does not fit is not consumed: it may start the next character. For E2 82
        // AC the steps are 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 = 0x20AC.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

// The reverse of decodeUtf8(): six bits go in each following byte, and the first byte tells the
// length. 0x20AC becomes E2 82 AC.
void RichText::appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

void RichText::parse(std::string_view text, bool markup, std::uint8_t baseFace, std::vector<StyledChar>& out) {
    out.clear();
    // Small fixed stacks: deeper nesting keeps the innermost 16 colours.
    std::array<Color, 16> colours{};
    int colourDepth = 0, bold = 0, italic = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (markup && text[i] == '<') {
            std::size_t length = 0;
            Color c;
            TagKind kind = readTag(text, i, length, c);
            // An opening tag that is never closed is shown as written.
            if ((kind == TagKind::ColourOpen && !closedLater(text, i + length, "<color=", "</color>")) ||
                (kind == TagKind::BoldOpen && !closedLater(text, i + length, "<b>", "</b>")) ||
                (kind == TagKind::ItalicOpen && !closedLater(text, i + length, "<i>", "</i>")))
                kind = TagKind::None;
            // So is a closing tag with nothing open.
            if ((kind == TagKind::ColourClose && colourDepth == 0) || (kind == TagKind::BoldClose && bold == 0) ||
                (kind == TagKind::ItalicClose && italic == 0))
                kind = TagKind::None;
            switch (kind) {
                case TagKind::ColourOpen:
                    // The slot stops at 15 but the depth counts on, so the array is not overrun
                    // and closing tags still pair up with their opening ones.
                    colours[std::size_t(std::min(colourDepth, 15))] = c;
                    ++colourDepth;
                    i += length;
                    continue;
                case TagKind::ColourClose:
                    --colourDepth;
                    i += length;
                    continue;
                case TagKind::BoldOpen:
                    ++bold;
                    i += length;
                    continue;
                case TagKind::BoldClose:
                    --bold;
                    i += length;
                    continue;
                case TagKind::ItalicOpen:
                    ++italic;
                    i += length;
                    continue;
                case TagKind::ItalicClose:
                    --italic;
                    i += length;
                    continue;
                // Leaves the switch, not the loop: the '<' is emitted below, and the rest of the
                // rejected tag follows one character at a time.
                case TagKind::None:
                    break;
            }
        }
        StyledChar sc;
        sc.code = decodeUtf8(text, i);
        // Bold and italic are counters, so in nested tags of one kind the style lasts until the
        // outermost is closed. The bits are added to the label's own face and cannot take a style
        // away from it.
        sc.face = std::uint8_t(baseFace | (bold ? kBold : 0) | (italic ? kItalic : 0));
        if (colourDepth > 0) {
            sc.coloured = true;
            sc.color = colours[std::size_t(std::min(colourDepth, 16) - 1)];
        }
        out.push_back(sc);
    }
}

std::string RichText::stripTags(std::string_view text) {
    std::vector<StyledChar> chars;
    parse(text, true, kRegular, chars);
    std::string out;
    // Encoded again from code points, so invalid bytes of the input come out as U+FFFD.
    for (const StyledChar& c : chars) appendUtf8(out, c.code);
    return out;
}

}  // namespace platform
