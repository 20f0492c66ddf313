#pragma once
// A text label filling its RectTransform: rich text (RichText.h; colour tags colour one
// word at a time for read-along), in Andika at fontSize canvas pixels, wrapped to the
// rectangle's width or not, aligned left/center/right × top/middle/bottom, lines
// lineSpacing apart. bestFit picks the largest size in [minSize, maxSize] at which the
// text fits the rectangle. text() is the raw string, tags included.
//
// Glyphs are rasterised at the screen's pixel size (fontSize × canvas scale) and kept in
// the painter's glyph atlas; the layout is rebuilt only when text, size or settings change.
// Tagged words keep their tag's colour and take the label colour's alpha (fades).
// Unlike images, labels do not catch pointer input unless raycastTarget is set.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Graphic.h"
#include "platform/render/TextLayout.h"

struct SDL_Texture;

namespace platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class Label : public Graphic {
public:
    Label();
    ~Label() override;
    void visitFields(FieldVisitor& v) override;

    const std::string& text() const { return text_; }
    // Reuses the label's buffer: no allocation once it has held a text this long.
    void setText(std::string_view text) { text_.assign(text.data(), text.size()); }
    // The text without tags.
    std::string plainText() const;
    int fontSize() const { return fontSize_; }
    void setFontSize(int size) { fontSize_ = size; }
    FontStyle fontStyle() const { return fontStyle_; }
    void setFontStyle(FontStyle s) { fontStyle_ = s; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }
    bool bestFit() const { return bestFit_; }
    void setBestFit(bool on) { bestFit_ = on; }
    int minSize() const { return minSize_; }
    int maxSize() const { return maxSize_; }
    void setBestFitRange(int minSize, int maxSize) {
        minSize_ = minSize;
        maxSize_ = maxSize;
    }

    // The layout as last drawn or measured (device pixels; see TextLayout.h), brought up to
    // date for the current text, rectangle and canvas scale.
    const TextLayout& layout() const;
    // Font size used (canvas pixels), after best fit.
    int appliedFontSize() const;
    // Size of the laid-out text in canvas pixels.
    float preferredWidth() const;
    float preferredHeight() const;
    // Where the text block's top-left corner sits, in the object's local space.
    Vec2 textOrigin() const;
    // Device pixels per canvas pixel used for the layout.
    float pixelScale() const;

    void draw(Painter& painter) const override;

private:
    struct Cache;
    void refresh() const;

    std::string text_;
    int fontSize_ = 32;
    FontStyle fontStyle_ = FontStyle::Normal;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    bool bestFit_ = false;
    int minSize_ = 10;
    int maxSize_ = 40;
    std::unique_ptr<Cache> cache_;
};

}  // namespace platform
