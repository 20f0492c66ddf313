/*
 * Lays out a label's text and draws it as textured quads from the glyph atlas. Measuring and
 * drawing both go through refresh, which compares the current settings with the cached ones and
 * rebuilds the layout when one differs. draw groups the quads by atlas page, keeps them between
 * calls and tints a copy. The layout is in device pixels and the quads in local space, with the
 * cached scale converting between them.
 */
#include "platform/render/Label.h"

#include "platform/render/Canvas.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/Painter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

// The numbers form a 3 × 3 grid: value % 3 is the column, value / 3 the row. refresh and
// textOrigin rely on this order.
template <>
struct platform::EnumNames<platform::TextAnchor> {
    static constexpr EnumEntry entries[] = {{"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
                                            {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                            {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
};
template <>
struct platform::EnumNames<platform::FontStyle> {
    static constexpr EnumEntry entries[] = {{"Normal", 0}, {"Bold", 1}, {"Italic", 2}, {"BoldItalic", 3}};
};

namespace platform {

// Generation 0 means no layout yet, and a rebuild adds one. batchGeneration starts at -1, so the
// first batches are built whatever the atlas.
struct Label::Cache {
    // What the layout was built from.
    std::string text;
    int fontSize = -1, minSize = 0, maxSize = 0;
    std::uint8_t face = 0;
    bool wrap = false, rich = false, bestFit = false;
    float lineSpacing = 0, rectW = -1, rectH = -1, scale = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    std::vector<StyledChar> chars;
    TextLayout layout;
    int applied = 0;
    long generation = 0;
    // Vertex batches per atlas page, built for one atlas and generation.
    struct Batch {
        SDL_Texture* page = nullptr;
        std::vector<DrawVertex> vertices;  // colour: tag colour, or alpha < 0 for the label's own
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    long batchAtlas = 0;
    long batchGeneration = -1;
    std::vector<DrawVertex> scratch;
};

Label::Label() : cache_(std::make_unique<Cache>()) { raycastTarget_ = false; }
// Defined here because unique_ptr needs the complete Cache to delete it.
Label::~Label() = default;

void Label::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v("text", text_);
    v("fontSize", fontSize_);
    v("fontStyle", fontStyle_);
    v("alignment", alignment_);
    v("wrap", wrap_);
    v("richText", richText_);
    v("lineSpacing", lineSpacing_);
    v("bestFit", bestFit_);
    v("minSize", minSize_);
    v("maxSize", maxSize_);
}

std::string Label::plainText() const { return richText_ ? RichText::stripTags(text_) : text_; }

float Label::pixelScale() const {
    const Canvas* c = gameObject().getComponentInParent<Canvas>();
    const float s = c ? c->rootCanvas().scaleFactor() : 1.0f;
    return s * std::abs(transform().lossyScale().y);
}

void Label::refresh() const {
    Cache& c = *cache_;
    const RectTransform* rt = gameObject().rectTransform();
    const Rect r = rt ? rt->rect() : Rect{0, 0, 0, 0};
    // textOrigin and draw divide by the scale, so it is kept above zero even for an object scaled
    // to nothing.
    const float scale = std::max(pixelScale(), 1e-3f);
    const std::uint8_t face = std::uint8_t(fontStyle_);
    // Setters just store values, so this comparison is what notices a change. A new setting that
    // affects the layout belongs here and in the copies below. Colour is left out because draw
    // applies it.
    if (c.generation > 0 && c.text == text_ && c.fontSize == fontSize_ && c.face == face && c.wrap == wrap_ &&
        c.rich == richText_ && c.bestFit == bestFit_ && c.minSize == minSize_ && c.maxSize == maxSize_ &&
        c.lineSpacing == lineSpacing_ && c.rectW == r.width && c.rectH == r.height && c.scale == scale &&
        c.alignment == alignment_)
        return;
    c.text = text_;
    c.fontSize = fontSize_;
    c.face = face;
    c.wrap = wrap_;
    c.rich = richText_;
    c.bestFit = bestFit_;
    c.minSize = minSize_;
    c.maxSize = maxSize_;
    c.lineSpacing = lineSpacing_;
    c.rectW = r.width;
    c.rectH = r.height;
    c.scale = scale;
    c.alignment = alignment_;
    ++c.generation;
    RichText::parse(text_, richText_, face, c.chars);
    const float maxW = r.width * scale;
    auto build = [&](int size) {
        c.layout.build(c.chars, std::max(1, int(std::lround(size * scale))), wrap_, maxW, lineSpacing_);
    };
    int size = fontSize_;
    if (bestFit_ && maxSize_ >= minSize_) {
        int lo = minSize_, hi = maxSize_;
        size = minSize_;
        // Binary search, which counts on smaller text fitting whenever larger text does. For 10 to
        // 40 it tries 25, then 33 if that fits or 17 if not. When nothing fits, minSize stays.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            build(mid);
            const bool fits = c.layout.height() <= r.height * scale + 0.5f && c.layout.width() <= maxW + 0.5f;
            if (fits) {
                size = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
    }
    // The last size tried may not be the one chosen, so the layout is built again.
    build(size);
    c.applied = size;
    // Horizontal alignment of each line inside the rectangle.
    const int col = int(alignment_) % 3;
    for (std::size_t i = 0; i < c.layout.lines().size(); ++i) {
        // A 200 pixel line in a width of 300 moves by 0, 50 or 100 for left, centre or right. An
        // unwrapped line wider than the rectangle has negative free space, so when centred it
        // sticks out equally on both sides.
        const float free = maxW - c.layout.lines()[i].width;
        c.layout.shiftLine(i, free * 0.5f * float(col));
    }
}

const TextLayout& Label::layout() const {
    refresh();
    return cache_->layout;
}

int Label::appliedFontSize() const {
    refresh();
    return cache_->applied;
}

float Label::preferredWidth() const { return layout().width() / std::max(pixelScale(), 1e-3f); }
float Label::preferredHeight() const { return layout().height() / std::max(pixelScale(), 1e-3f); }

Vec2 Label::textOrigin() const {
    refresh();
    const RectTransform* rt = gameObject().rectTransform();
    const Rect r = rt ? rt->rect() : Rect{0, 0, 0, 0};
    const int row = int(alignment_) / 3;
    const float h = cache_->layout.height() / cache_->scale;
    // Local y points up, so the block hangs from the top edge. With a height of 100 and text of
    // 40, its top is lowered by 0, 30 or 60.
    return {r.x, r.y + r.height - (r.height - h) * 0.5f * float(row)};
}

void Label::draw(Painter& painter) const {
    if (text_.empty() || color_.a <= 0) return;
    refresh();
    Cache& c = *cache_;
    GlyphAtlas& atlas = painter.glyphAtlas();
    // Quads hold one atlas's texture coordinates and one layout's positions, so a change of either
    // rebuilds them. Page entries survive the clearing, and those left empty are skipped below.
    if (c.batchAtlas != atlas.id() || c.batchGeneration != c.generation) {
        c.batchAtlas = atlas.id();
        c.batchGeneration = c.generation;
        for (Cache::Batch& b : c.batches) {
            b.vertices.clear();
            b.indices.clear();
        }
        const Vec2 origin = textOrigin();
        const float inv = 1.0f / c.scale;
        for (const LaidGlyph& g : c.layout.glyphs()) {
            const AtlasGlyph& a = atlas.glyph(g.face, c.layout.pixelSize(), g.code);
            if (!a.page) continue;
            Cache::Batch* batch = nullptr;
            for (Cache::Batch& b : c.batches)
                if (b.page == a.page) batch = &b;
            if (!batch) {
                c.batches.push_back({a.page, {}, {}});
                batch = &c.batches.back();
            }
            const float x0 = origin.x + (g.x + float(a.x)) * inv, x1 = x0 + float(a.width) * inv;
            // Glyph offsets run down from the text's top, hence the subtraction. At scale 2 with
            // the origin at 50, an offset of 10 and a height of 20 give y from 35 to 45.
            const float y1 = origin.y - (g.y + float(a.y)) * inv, y0 = y1 - float(a.height) * inv;
            const Color col = g.coloured ? g.color : Color{1, 1, 1, -1};
            const int base = int(batch->vertices.size());
            batch->vertices.push_back({{x0, y0}, {a.u0, a.v1}, col});
            batch->vertices.push_back({{x1, y0}, {a.u1, a.v1}, col});
            batch->vertices.push_back({{x1, y1}, {a.u1, a.v0}, col});
            batch->vertices.push_back({{x0, y1}, {a.u0, a.v0}, col});
            for (int k : {0, 1, 2, 0, 2, 3}) batch->indices.push_back(base + k);
        }
    }
    const Affine2 m = transform().localToWorld();
    for (const Cache::Batch& b : c.batches) {
        if (b.vertices.empty()) continue;
        c.scratch.resize(b.vertices.size());
        for (std::size_t i = 0; i < b.vertices.size(); ++i) {
            c.scratch[i] = b.vertices[i];
            Color& col = c.scratch[i].color;
            // Tinting a copy lets a fade reuse the batches. A tag colour of alpha 0.8 in a label
            // of alpha 0.5 is drawn at 0.4.
            col = col.a < 0 ? color_ : Color{col.r, col.g, col.b, col.a * color_.a};
        }
        painter.drawTextureQuads(b.page, m, c.scratch, b.indices);
    }
}

}  // namespace platform
