#pragma once
// Lays out styled text (RichText.h) in one font size: greedy word wrapping to a width,
// hard breaks at '\n', lines lineSpacing × the font's line skip apart. Positions are
// device pixels from the top-left corner of the text block, y down, each glyph placed
// as the cell SDL_ttf renders it in (font height tall, top at the ascent line).

#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/RichText.h"

namespace platform {

struct LaidGlyph {
    char32_t code;
    std::uint8_t face;
    float x, y;  // cell top-left, device pixels
    bool coloured;
    Color color;
};

struct TextLine {
    float width = 0;                   // without trailing spaces
    std::size_t first = 0, count = 0;  // range in glyphs
};

class TextLayout {
public:
    // Lays `text` out at `pixelSize`; maxWidth <= 0 or !wrap: no wrapping.
    void build(std::span<const StyledChar> text, int pixelSize, bool wrap, float maxWidth, float lineSpacing);

    const std::vector<LaidGlyph>& glyphs() const { return glyphs_; }
    const std::vector<TextLine>& lines() const { return lines_; }
    float width() const { return width_; }    // widest line
    float height() const { return height_; }  // first line top to last line bottom
    float lineHeight() const { return lineHeight_; }
    int pixelSize() const { return pixelSize_; }
    // Left edge of the first glyph of each line is x = 0 before alignment; shifts a line.
    void shiftLine(std::size_t line, float dx);

private:
    struct Range {
        std::size_t start, end;
    };
    std::vector<LaidGlyph> glyphs_;
    std::vector<Range> ranges_;
    std::vector<TextLine> lines_;
    std::vector<float> advances_;
    float width_ = 0, height_ = 0, lineHeight_ = 0;
    int pixelSize_ = 0;
};

}  // namespace platform
