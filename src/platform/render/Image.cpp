/*
 * Turns an image's settings into geometry for the Painter. draw takes the rectangle from drawRect,
 * which may shrink it to the sprite's proportions, then chooses by type: a plain sprite call, the
 * grid of drawSliced, or for a partial fill a quad or a fan of triangles. Positions are in local
 * space with y up, and the world matrix is handed to the painter.
 */
#include "platform/render/Image.h"

#include <algorithm>
#include <array>

#include "platform/render/Painter.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"

template <>
struct platform::EnumNames<platform::ImageType> {
    static constexpr EnumEntry entries[] = {{"Simple", 0}, {"Filled", 1}, {"Sliced", 2}};
};
template <>
struct platform::EnumNames<platform::FillMethod> {
    static constexpr EnumEntry entries[] = {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}};
};
template <>
struct platform::EnumNames<platform::StencilComparison> {
    static constexpr EnumEntry entries[] = {{"Equal", 0}, {"NotEqual", 1}, {"Always", 2}};
};

namespace platform {
namespace {

// Point on the border of the square [-1, 1]² in the direction of `degrees`.
Vec2 squareBorder(float degrees) {
    const float r = degrees * kDegToRad;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component pushes the unit vector out to the square's edge: 0° gives
    // (1, 0), 45° gives (1, 1).
    const float t = 1.0f / std::max(std::abs(c), std::abs(s));
    return {c * t, s * t};
}

}  // namespace

void Image::visitFields(FieldVisitor& v) {
    Graphic::visitFields(v);
    v("sprite", sprite_);
    v("imageType", type_);
    v("fillMethod", fillMethod_);
    v("fillAmount", fillAmount_);
    v("fillOrigin", fillOrigin_);
    v("fillClockwise", fillClockwise_);
    v("sliceBorder", sliceBorder_);
    v("sliceScale", sliceScale_);
    v("preserveAspect", preserveAspect_);
    v("stencilComparison", stencilComparison_);
    // The visitor may have written a fraction out of range; this keeps the bounds setFillAmount
    // gives.
    fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
}

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

// Without a RectTransform the image is 100 × 100 around the object's origin. Zero or negative
// sizes skip the aspect fit, which divides by them.
Rect Image::drawRect() const {
    const RectTransform* rt = gameObject().rectTransform();
    Rect r = rt ? rt->rect() : Rect{-50, -50, 100, 100};
    if (preserveAspect_ && sprite_ && sprite_->width > 0 && sprite_->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = float(sprite_->width) / float(sprite_->height);
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            // The pivot shares out the spare width. A square sprite in a 200 × 100 rectangle
            // becomes 100 wide, and a pivot of 0.5 moves it 50 to the right.
            r.x += (r.width - w) * (rt ? rt->pivot().x : 0.5f);
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * (rt ? rt->pivot().y : 0.5f);
            r.height = h;
        }
    }
    return r;
}

void Image::drawSliced(Painter& painter, const Affine2& m, Rect r) const {
    if (!sprite_ || sprite_->width <= 0 || sprite_->height <= 0 || sliceBorder_ <= 0) {
        painter.drawSprite(sprite_, m, r, color_);
        return;
    }
    // A 4×4 grid of vertices: the corners keep their size, the edges stretch one way and
    // the middle both.
    const float bx = std::min(sliceBorder_, float(sprite_->width) / 2),
                by = std::min(sliceBorder_, float(sprite_->height) / 2);
    // Half the rectangle is the limit, so opposite borders meet but do not cross. A 16 pixel
    // border at scale 0.5 is drawn 8 wide, or 5 in a rectangle 10 wide; its texture coordinates
    // still cover all 16 pixels.
    const float cx = std::min(bx * sliceScale_, r.width / 2), cy = std::min(by * sliceScale_, r.height / 2);
    const float xs[4] = {r.x, r.x + cx, r.x + r.width - cx, r.x + r.width};
    const float ys[4] = {r.y, r.y + cy, r.y + r.height - cy, r.y + r.height};
    const float us[4] = {0, bx / float(sprite_->width), 1 - bx / float(sprite_->width), 1};
    const float vs[4] = {0, by / float(sprite_->height), 1 - by / float(sprite_->height), 1};
    std::array<DrawVertex, 16> verts{};
    std::size_t v = 0;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) verts[v++] = {{xs[i], ys[j]}, {us[i], vs[j]}, color_};
    std::array<int, 54> indices{};
    std::size_t n = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Vertices run row by row, four to a row. The cell j = 1, i = 2 has the corners 6, 7,
            // 11 and 10.
            const int a = j * 4 + i, b = a + 1, c = a + 5, d = a + 4;
            for (const int k : {a, b, c, a, c, d}) indices[n++] = k;
        }
    }
    painter.drawTriangles(sprite_, m, verts, indices);
}

void Image::draw(Painter& painter) const {
    const Rect r = drawRect();
    const Affine2 m = transform().localToWorld();
    if (type_ == ImageType::Sliced) {
        drawSliced(painter, m, r);
        return;
    }
    // A full fill needs no cut, whatever its method. Sliced images have already returned, so
    // fillAmount does not affect them.
    if (type_ == ImageType::Simple || fillAmount_ >= 1) {
        painter.drawSprite(sprite_, m, r, color_);
        return;
    }
    const float f = fillAmount_;
    if (f <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal) {
        const bool fromRight = fillOrigin_ == 1;
        // Position and texture are cut by the same fraction, so the picture is uncovered, not
        // squeezed. From the right at 0.25, a 200 wide image draws its last 50 with u from 0.75 to
        // 1.
        const float w = r.width * f;
        const Rect part{fromRight ? r.x + r.width - w : r.x, r.y, w, r.height};
        const Rect uv{fromRight ? 1 - f : 0, 0, f, 1};
        // Through triangles: the part rarely falls on whole picture pixels.
        const DrawVertex q[4] = {{{part.x, part.y}, {uv.x, 0}, color_},
                                 {{part.x + part.width, part.y}, {uv.x + uv.width, 0}, color_},
                                 {{part.x + part.width, part.y + part.height}, {uv.x + uv.width, 1}, color_},
                                 {{part.x, part.y + part.height}, {uv.x, 1}, color_}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        painter.drawTriangles(sprite_, m, q, kQuad);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        const bool fromTop = fillOrigin_ == 1;
        const float h = r.height * f;
        const Rect part{r.x, fromTop ? r.y + r.height - h : r.y, r.width, h};
        const float v0 = fromTop ? 1 - f : 0, v1 = fromTop ? 1 : f;
        const DrawVertex q[4] = {{{part.x, part.y}, {0, v0}, color_},
                                 {{part.x + part.width, part.y}, {1, v0}, color_},
                                 {{part.x + part.width, part.y + part.height}, {1, v1}, color_},
                                 {{part.x, part.y + part.height}, {0, v1}, color_}};
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        painter.drawTriangles(sprite_, m, q, kQuad);
        return;
    }
    // Radial: a fan from the centre over the swept part of the square, mapped onto the rect.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    // The origin is a plain int, so it is clamped before it indexes the table; 9 acts as 3.
    const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    const float sweep = 360 * f * (fillClockwise_ ? -1.0f : 1.0f);
    std::array<Vec2, 8> points{};  // start, up to 4 corners, end (normalised square)
    std::size_t n = 0;
    points[n++] = squareBorder(start);
    for (int k = 1; k <= 4; ++k) {
        // Corners lie at 45° + 90°·i; take those strictly inside the sweep, in order.
        const float step = fillClockwise_ ? -1.0f : 1.0f;
        float a = start + step * 45.0f;  // first corner in the sweep direction from an edge midpoint
        a += step * 90.0f * float(k - 1);
        // Without the corners, the fan's straight outer edges would cut them off. Clockwise from
        // -90 at 0.5 the sweep is -180, which takes in the corners at -135 and -225. With a sweep
        // of 45 the end point is itself the corner, so the strict test avoids adding it twice.
        if (std::abs(a - start) < std::abs(sweep)) points[n++] = squareBorder(a);
    }
    points[n++] = squareBorder(start + sweep);
    std::array<DrawVertex, 9> verts{};
    std::array<int, 21> idx{};
    // Angles are measured in the square and stretched with it, so a fill of one eighth ends at a
    // corner of the rectangle whatever its shape.
    auto toLocal = [&](Vec2 sq) {
        const Vec2 uv{(sq.x + 1) / 2, (sq.y + 1) / 2};
        return DrawVertex{{r.x + uv.x * r.width, r.y + uv.y * r.height}, uv, color_};
    };
    verts[0] = toLocal({0, 0});
    for (std::size_t i = 0; i < n; ++i) verts[i + 1] = toLocal(points[i]);
    std::size_t ni = 0;
    // Neighbouring border points form a triangle with the centre, vertex 0; six points at most
    // make five triangles.
    for (std::size_t i = 1; i < n; ++i) {
        idx[ni++] = 0;
        idx[ni++] = int(i);
        idx[ni++] = int(i + 1);
    }
    painter.drawTriangles(sprite_, m, std::span(verts.data(), n + 1), std::span(idx.data(), ni));
}

}  // namespace platform
