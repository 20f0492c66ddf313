// Rich-text labels: colour tags colour exactly their characters and take no room, the
// other tags and broken markup, wrapping and alignment, best fit, and the colours in the
// drawn picture (the read-along highlight).

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Label.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RichText.h"
#include "platform/render/SdlHandles.h"

namespace {
using namespace platform;
using nvtest::RenderTest;

// One input with its expected result. The masks count characters, not bytes: "éà" takes four bytes
// in UTF-8 but two mask characters.
struct ParseCase {
    const char* markup;
    const char* plain;
    const char* colouredMask;  // per character of `plain`: 'r' red, 'b' blue, 'h' half-transparent green, '.' none
    const char* boldMask;      // per character: 'b' bold, '.' regular (empty: all regular)
};

TEST(RichTextTest, TagsStyleTheirCharactersAndBrokenMarkupStaysText) {
    // The second case nests colours, and closing the inner tag must bring back the outer red,
    // hence "rbr". From "1 < 2 > 0" on, the markup is not valid: an unclosed tag, a bad hex digit,
    // an unsupported tag and stray closing tags all stay in the text, character for character.
    const ParseCase cases[] = {
        {"a <color=#FF0000>big</color> cat", "a big cat", "..rrr....", ""},
        {"<color=#FF0000>a<color=#0000FF>b</color>c</color>", "abc", "rbr", ""},
        {"<color=red>r</color>x", "rx", "r.", ""},
        {"<color=#00FF0080>g</color>", "g", "h", ""},
        {"<b>bo</b>ld", "bold", "....", "bb.."},
        {"1 < 2 > 0", "1 < 2 > 0", ".........", ""},
        {"<color=#FF0000>never closed", "<color=#FF0000>never closed", "...........................", ""},
        {"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", "........................", ""},
        {"<size=3>x</size>", "<size=3>x</size>", "................", ""},
        {"x</color></b>", "x</color></b>", ".............", ""},
        {"é<color=#FF0000>à</color>", "éà", ".r", ""},
    };
    // One vector serves every call, so parse() has to replace what the previous case left in it;
    // appending would make the second case fail.
    std::vector<StyledChar> chars;
    for (const ParseCase& c : cases) {
        RichText::parse(c.markup, true, kRegular, chars);
        std::string plain;
        std::string coloured;
        std::string bold;
        for (const StyledChar& s : chars) {
            RichText::appendUtf8(plain, s.code);
            char mark = '.';
            if (s.coloured) {
                // The half-transparent green is tested as a range because 0x80 becomes 128 / 255,
                // about 0.502, and not exactly 0.5. A colour that fits none of the branches gives
                // '?', which no mask contains, so it shows up in the failure text.
                if (s.color == Color{1, 0, 0, 1})
                    mark = 'r';
                else if (s.color == Color{0, 0, 1, 1})
                    mark = 'b';
                else if (s.color.g == 1 && s.color.a < 0.6f && s.color.a > 0.4f)
                    mark = 'h';
                else
                    mark = '?';
            }
            coloured += mark;
            bold += (s.face & kBold) ? 'b' : '.';
        }
        EXPECT_EQ(plain, c.plain) << c.markup;
        // stripTags() must agree with parse() on what counts as a tag, broken markup included.
        EXPECT_EQ(RichText::stripTags(c.markup), c.plain) << c.markup;
        EXPECT_EQ(coloured, c.colouredMask) << c.markup;
        // An empty mask skips the bold check, so only the row with <b> compares faces.
        if (*c.boldMask) {
            EXPECT_EQ(bold, c.boldMask) << c.markup;
        }
    }
    RichText::parse("<color=#FF0000>x</color>", false, kRegular, chars);
    // The opening tag has 15 characters, the x is 1 and the closing tag has 8, which makes 24.
    EXPECT_EQ(chars.size(), 24u) << "markup off: tags are text";
}

struct LabelTest : RenderTest {
    Label& label(const std::string& text, Vec2 size, TextAnchor align = TextAnchor::UpperLeft) {
        // The canvas is made on first use, so several labels in a test share one. They are all
        // centred on the same spot, which does no harm where only their layouts are compared.
        if (!ui) ui = &canvas();
        GameObject& o = rectAt(*ui, "Label", {160, 120}, size);
        Label& l = o.addComponent<Label>();
        l.setText(text);
        l.setFontSize(24);
        l.setAlignment(align);
        return l;
    }
    GameObject* ui = nullptr;
};

TEST_F(LabelTest, ColourTagsTakeNoRoomAndColourOneWord) {
    Label& tagged = label("one <color=#FF0000>two</color> three", {300, 40});
    Label& plain = label("one two three", {300, 40});
    EXPECT_EQ(tagged.text(), "one <color=#FF0000>two</color> three") << "text() keeps the tags";
    EXPECT_EQ(tagged.plainText(), "one two three");
    // Equal counts make it valid to index both glyph lists with the same i below; unequal ones
    // must stop the test here.
    ASSERT_EQ(tagged.layout().glyphs().size(), plain.layout().glyphs().size());
    EXPECT_FLOAT_EQ(tagged.preferredWidth(), plain.preferredWidth());
    std::string colouredWord;
    for (std::size_t i = 0; i < tagged.layout().glyphs().size(); ++i) {
        const LaidGlyph& g = tagged.layout().glyphs()[i];
        EXPECT_FLOAT_EQ(g.x, plain.layout().glyphs()[i].x) << "glyph " << i;
        if (g.coloured) RichText::appendUtf8(colouredWord, g.code);
    }
    EXPECT_EQ(colouredWord, "two");
}

TEST_F(LabelTest, HighlightedWordIsDrawnRedAndTheRestInTheLabelColour) {
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::white());
    // A box of 300 x 60 centred on (160, 120) covers x 10 to 310 and y 90 to 150. The 10 added to
    // glyph positions and the rows scanned below come from this.
    Label& l = label("one <color=#FF0000>two</color> three", {300, 60}, TextAnchor::MiddleLeft);
    l.setFontSize(40);
    l.setColor(Color::black());
    const PixelImage p = shot();
    // Screen x range of the coloured glyphs, from the layout.
    float lo = 1e9f, hi = -1e9f;
    for (const LaidGlyph& g : l.layout().glyphs())
        if (g.coloured) {
            lo = std::min(lo, 10 + g.x / l.pixelScale());
            // A glyph's right end is taken as its left edge plus a whole font size, a generous
            // bound. At scale 1 and size 40, a glyph at x 80 allows red from 90 to 130.
            hi = std::max(hi, 10 + (g.x + float(l.appliedFontSize())) / l.pixelScale());
        }
    int red = 0, dark = 0, misplacedRed = 0;
    for (int y = 90; y < 150; ++y)
        for (int x = 0; x < 320; ++x) {
            const Rgba8 c = p.pixelAtScreen(x, y);
            // The limits leave out soft glyph edges: red covering half a pixel over white is about
            // (255, 128, 128) and counts as neither red nor dark. Half-covered black is mid grey
            // and is left out as well.
            if (c.r > 200 && c.g < 60 && c.b < 60) {
                ++red;
                if (x < lo || x > hi) ++misplacedRed;
            }
            if (c.r < 60 && c.g < 60 && c.b < 60) ++dark;
        }
    EXPECT_GT(red, 50) << "the highlighted word is red";
    EXPECT_GT(dark, 150) << "the other words are black";
    EXPECT_EQ(misplacedRed, 0) << "red only over the highlighted word";
}

TEST_F(LabelTest, GlyphsAreDrawnWhereSdlTtfRendersThemInTheirCells) {
    scene().createObject("Main Camera").addComponent<Camera>().setBackgroundColor(Color::black());
    // Mixing regular and bold puts glyphs from two faces in one line, so each must be fetched with
    // its own face below.
    Label& l = label("Ag<b>jW</b>", {300, 60});
    l.setFontSize(40);
    l.setColor(Color::white());
    const PixelImage p = shot();
    // At scale 1 layout units are screen pixels, which lets the cells be placed by whole pixels
    // without scaling.
    ASSERT_FLOAT_EQ(l.pixelScale(), 1.0f);
    // White over black: each pixel is the coverage SDL_ttf gives it, the cells' tops at the
    // label's top edge (y 90 from the screen's top), their left edges at 10 + x.
    std::vector<float> want(320 * 240, 0.0f);
    for (const LaidGlyph& g : l.layout().glyphs()) {
        SurfacePtr cell(TTF_RenderGlyph32_Blended(FontLibrary::shared().font(g.face, l.appliedFontSize()), g.code,
                                                  SDL_Color{255, 255, 255, 255}));
        ASSERT_TRUE(cell);
        for (int y = 0; y < cell->h; ++y)
            for (int x = 0; x < cell->w; ++x) {
                const int sx = 10 + int(g.x) + x, sy = 90 + int(g.y) + y;
                // Blended rendering gives 32-bit ARGB pixels with the coverage in the alpha byte,
                // which is why the top byte alone is used.
                const Uint32 px = static_cast<const Uint32*>(cell->pixels)[y * cell->pitch / 4 + x];
                if (sx < 0 || sx >= 320 || sy < 0 || sy >= 240) continue;
                float& w = want[std::size_t(sy) * 320 + std::size_t(sx)];
                // The new coverage fills only what is still uncovered, so the sum stays within
                // 255. With 100 already there, another 100 adds 100 * (1 - 100 / 255), about 61,
                // giving 161.
                w += float(px >> 24) * (1 - w / 255);  // overlapping cells blend
            }
    }
    int off = 0;
    // `want` has its rows from the top while pixelAtScreen() counts from the bottom, hence 239 -
    // y. White text on black has equal channels, so red stands for all three, and a difference of
    // up to 4 is allowed for rounding.
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (std::abs(float(p.pixelAtScreen(x, 239 - y).r) - want[std::size_t(y) * 320 + std::size_t(x)]) > 4) ++off;
    EXPECT_EQ(off, 0) << "pixels differing from the glyphs as rendered";
}

TEST_F(LabelTest, WrapsAtSpacesAndAligns) {
    Label& l = label("apple banana cherry", {140, 200});
    // A fatal check, because the second line is indexed just below.
    ASSERT_GE(l.layout().lines().size(), 2u);
    for (const TextLine& line : l.layout().lines()) EXPECT_LE(line.width / l.pixelScale(), 140.0f);
    // TextLine::first is an index into the glyph list. Finding 'b' there shows that the space at
    // the break is not carried over to the start of the next line.
    EXPECT_EQ(l.layout().glyphs()[l.layout().lines()[1].first].code, U'b') << "the second line starts with a word";

    l.setWrap(false);
    EXPECT_EQ(l.layout().lines().size(), 1u);
    EXPECT_GT(l.preferredWidth(), 140.0f);

    // The box is wide enough for the whole text, so the two lines come from the newline alone.
    Label& breaks = label("up\ndown", {300, 200}, TextAnchor::UpperCenter);
    ASSERT_EQ(breaks.layout().lines().size(), 2u);
    const TextLine& first = breaks.layout().lines()[0];
    const float left = breaks.layout().glyphs()[first.first].x / breaks.pixelScale();
    EXPECT_NEAR(left, (300 - first.width / breaks.pixelScale()) / 2, 2.0f) << "centred line";

    Label& right = label("end", {300, 200}, TextAnchor::LowerRight);
    EXPECT_NEAR(right.layout().glyphs()[0].x / right.pixelScale() + right.preferredWidth(), 300, 2.0f);
    // The origin is the top of the text, measured upwards from the centre of the box. The box is
    // 200 high, so its bottom edge is at -100, and the origin minus the text height has to land
    // there.
    EXPECT_NEAR(right.textOrigin().y - right.preferredHeight(), -100, 0.5f) << "bottom of the text on the bottom edge";
}

TEST_F(LabelTest, BestFitPicksTheLargestSizeThatFits) {
    Label& l = label("a fairly long sentence for a small box", {120, 60});
    l.setBestFit(true);
    l.setBestFitRange(8, 60);
    const int size = l.appliedFontSize();
    // A size strictly between the limits shows that it was found by fitting and not by stopping at
    // an end of the range.
    EXPECT_GT(size, 8);
    EXPECT_LT(size, 60);
    EXPECT_LE(l.preferredHeight(), 60.5f);
    // A range of one value forces the next larger size. If the text is then taller than the box,
    // the size found before was the largest that fits; the half pixel allowed above covers
    // rounding.
    l.setBestFitRange(size + 1, size + 1);
    EXPECT_GT(l.preferredHeight(), 60.0f) << "one size larger does not fit";
}

}  // namespace
