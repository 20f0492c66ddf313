/*
 * Turns styled characters into positioned glyphs in three passes: measure an advance per
 * character, cut the text into index ranges, then walk the ranges to place glyphs and record
 * lines. Each build first clears the results of the one before. Alignment comes afterwards, by
 * calling shiftLine on the finished lines.
 */
#include "platform/render/TextLayout.h"

#include "platform/render/FontLibrary.h"

namespace platform {
namespace {

bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

}  // namespace

void TextLayout::build(std::span<const StyledChar> text, int pixelSize, bool wrap, float maxWidth, float lineSpacing) {
    FontLibrary& lib = FontLibrary::shared();
    glyphs_.clear();
    lines_.clear();
    advances_.clear();
    width_ = height_ = 0;
    pixelSize_ = pixelSize;
    // Without the regular font the layout stays empty: no glyphs, no lines, zero width and height.
    if (!lib.font(kRegular, pixelSize)) return;
    const LineMetrics& metrics = lib.line(kRegular, pixelSize);
    const auto fontHeight = float(metrics.height);
    lineHeight_ = float(metrics.lineSkip) * (lineSpacing > 0 ? lineSpacing : 1);
    const bool wraps = wrap && maxWidth > 0;

    // Advances with kerning against the previous character of the same face.
    advances_.resize(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t face = text[i].face;
        const char32_t prev = (i > 0 && text[i - 1].face == face) ? text[i - 1].code : 0;
        advances_[i] = text[i].code == U'\n' ? 0
                                             : float(lib.glyph(face, pixelSize, text[i].code).advance +
                                                     lib.kerning(face, pixelSize, prev, text[i].code));
    }

    // Greedy breaking into [start, end) ranges of `text`.
    std::vector<Range>& ranges = ranges_;
    ranges.clear();
    std::size_t start = 0, lastSpace = std::size_t(-1);
    float x = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i].code;
        if (c == U'\n') {
            ranges.push_back({start, i});
            start = i + 1;
            x = 0;
            lastSpace = std::size_t(-1);
            continue;
        }
        // Spaces don't trigger a wrap, so they may run past maxWidth; i > start lets an overwide
        // character stay on its line instead of breaking before it again. With advances of 10 and
        // maxWidth 35, "ab cd" has x = 30 at c; 40 is too much, so the lines become "ab" and "cd".
        if (wraps && !isSpace(c) && i > start && x + advances_[i] > maxWidth) {
            if (lastSpace != std::size_t(-1) && lastSpace >= start) {
                ranges.push_back({start, lastSpace});
                start = lastSpace + 1;
            } else {
                ranges.push_back({start, i});
                start = i;
            }
            while (start < i && isSpace(text[start].code)) ++start;
            // The part of the word already passed moves to the new line, so its width is summed
            // again.
            x = 0;
            for (std::size_t k = start; k < i; ++k) x += advances_[k];
            lastSpace = std::size_t(-1);
        }
        if (isSpace(c)) lastSpace = i;
        x += advances_[i];
    }
    // Pushed even when empty: empty text or a final '\n' still gives a line, and lines_.size() - 1
    // below cannot wrap round.
    ranges.push_back({start, text.size()});

    for (std::size_t l = 0; l < ranges.size(); ++l) {
        TextLine line;
        line.first = glyphs_.size();
        float pen = 0, inkWidth = 0;
        const float top = float(l) * lineHeight_;
        for (std::size_t i = ranges[l].start; i < ranges[l].end; ++i) {
            const StyledChar& sc = text[i];
            const GlyphMetrics& m = lib.glyph(sc.face, pixelSize, sc.code);
            glyphs_.push_back({sc.code, sc.face, pen + float(std::min(0, m.minx)), top, sc.coloured, sc.color});
            pen += advances_[i];
            // Trailing spaces move the pen but not inkWidth: "a b  " with advances of 10 is 30
            // wide, not 50.
            if (!isSpace(sc.code)) inkWidth = pen;
        }
        line.count = glyphs_.size() - line.first;
        line.width = inkWidth;
        width_ = std::max(width_, inkWidth);
        lines_.push_back(line);
    }
    height_ = float(lines_.size() - 1) * lineHeight_ + fontHeight;
}

// Shifts add up over calls, and the stored widths stay as they were. A bad line index throws
// std::out_of_range.
void TextLayout::shiftLine(std::size_t line, float dx) {
    const TextLine& l = lines_.at(line);
    for (std::size_t i = l.first; i < l.first + l.count; ++i) glyphs_[i].x += dx;
}

}  // namespace platform
