/*
 * Draws a scene in two steps. describe() walks it with the painter probing, keeps the resulting
 * list of draws and compares it with the last frame's to find the rectangles that changed;
 * drawDescribed() then repeats the walk for real, over the whole screen or once per rectangle.
 * Both walk with drawPass(): clear, world renderers, then canvases by sorting order. Draws, limits
 * and looked-up components are matched by their position in the walk, so the scene must not change
 * between the two steps. drawDescribed() ends by making the described list the last one, so each
 * call of it needs a describe() before it.
 */
#include "platform/render/SceneDrawer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Canvas.h"
#include "platform/render/CanvasScaler.h"
#include "platform/render/Graphic.h"
#include "platform/render/Image.h"
#include "platform/render/Mask.h"
#include "platform/render/RectMask2D.h"
#include "platform/render/SpriteMask.h"
#include "platform/render/WorldBounds.h"
#include "platform/render/WorldRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace platform {
namespace {

// The first T, or type derived from it, that is active and enabled; a disabled one does not hide a
// live one after it.
template <class T>
T* liveComponent(const GameObject& o) {
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->isActiveAndEnabled()) return t;
    return nullptr;
}

// Rectangles that do not meet give a size of 0 on that axis, not a negative one: x from 0 to 10
// against 20 to 25 gives x0 = 20, x1 = 10 and width 0.
Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect localRectOf(const GameObject& o) {
    if (const RectTransform* rt = o.rectTransform()) return rt->rect();
    return {};
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, std::filesystem::path contentRoot)
    : painter_(renderer, std::move(contentRoot)) {}

namespace {

// Sizes the outermost canvases of the active tree under `o`.
void layoutUnder(GameObject& o, Vec2 screen) {
    if (!o.activeInHierarchy()) return;
    if (Canvas* c = o.getComponent<Canvas>(); c && c->enabled()) {
        // The scale factor is set first, as the size below is derived from it: a screen of 1920 by
        // 1080 at a factor of 2 makes the canvas 960 by 540 units.
        if (const CanvasScaler* s = o.getComponent<CanvasScaler>(); s && s->enabled())
            c->setScaleFactor(s->scaleFor(screen));
        if (RectTransform* rt = o.rectTransform()) rt->setSizeDelta(screen / c->scaleFactor());
        return;  // canvases below are nested ones
    }
    for (const auto& child : o.children()) layoutUnder(*child, screen);
}

}  // namespace

// The drawing methods here do not call this, so the caller lays the canvases out again when the
// screen size changes.
void SceneDrawer::layoutCanvases(const Scene& scene, Vec2 screen) {
    for (const auto& child : scene.root().children()) layoutUnder(*child, screen);
}

// Gathers the lists drawPass() works from, in scene order. Under an enabled canvas no world
// renderers or sprite masks are taken: drawTree() reaches the graphics there by itself. A disabled
// canvas is ignored, and its children belong to whatever is above it.
void SceneDrawer::collect(GameObject& o, bool underCanvas) {
    if (!o.activeInHierarchy()) return;
    if (const Canvas* c = o.getComponent<Canvas>(); c && c->enabled()) {
        if (!c->drawn()) return;  // nor is anything in it, nested canvases included
        // A nested canvas gets an entry of its own only when it overrides sorting; otherwise the
        // walk of the canvas around it draws it.
        if (!underCanvas || c->overrideSorting()) canvases_.push_back(const_cast<Canvas*>(c));
        underCanvas = true;
    }
    if (!underCanvas) {
        for (const auto& comp : o.components()) {
            if (!comp->isActiveAndEnabled()) continue;
            if (auto* r = dynamic_cast<WorldRenderer*>(comp.get()))
                world_.push_back(r);
            else if (auto* m = dynamic_cast<SpriteMask*>(comp.get()))
                spriteMasks_.push_back(m);
        }
    }
    for (const auto& child : o.children()) collect(*child, underCanvas);
}

void SceneDrawer::draw(const Scene& scene, int width, int height) {
    describe(scene, width, height);
    // No regions stands for the whole screen, whatever describe() found changed.
    drawDescribed({});
}

namespace {

// This decides what is not drawn again, so whatever changes a draw's pixels has to show in its
// hash or its bounds.
bool same(const DrawCall& a, const DrawCall& b) { return a.hash == b.hash && a.bounds == b.bounds; }

}  // namespace

// Returns whether there is anything to redraw. After false, drawDescribed() may be left out: last_
// still describes what is on the screen, and the next frame is compared with that.
bool SceneDrawer::describe(const Scene& scene, int width, int height) {
    width_ = width;
    height_ = height;
    painter_.beginFrame(width, height);
    world_.clear();
    spriteMasks_.clear();
    canvases_.clear();
    for (const auto& child : scene.root().children()) collect(*child, false);
    painter_.setProbing(true);
    drawPass();
    painter_.setProbing(false);
    const auto calls = painter_.calls();
    // Copied, since the later passes run on the same painter while this list is still needed.
    described_.assign(calls.begin(), calls.end());

    const DeviceRect screen{0, 0, width, height};
    changed_.clear();
    // With nothing to compare with, or a new size, the whole screen counts as changed.
    if (last_.empty() || width != lastWidth_ || height != lastHeight_) {
        changed_.push_back(screen);
        return true;
    }
    // Draws are matched in order, old with new; a pixel that no unmatched draw touches,
    // then or now, is drawn by the same draws as before. A draw that does not match is
    // looked for a few draws ahead on either side (something shown or hidden between).
    constexpr std::size_t kLookAhead = 8;
    const std::size_t n = last_.size(), m = described_.size();
    auto add = [&](const DeviceRect& r) {
        const DeviceRect on = meet(r, screen);
        if (!on.empty()) changed_.push_back(on);
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && same(last_[i], described_[j])) {
            ++i, ++j;
            continue;
        }
        std::size_t skipOld = 0, skipNew = 0;
        // With A B C before and A X B C now, B meets X: at k = 1 the old B equals the new draw
        // after X, so skipNew is 1. Only X's bounds are added, and B and C match again.
        for (std::size_t k = 1; k <= kLookAhead && !skipOld && !skipNew; ++k) {
            if (j < m && i + k < n && same(last_[i + k], described_[j]))
                skipOld = k;
            else if (i < n && j + k < m && same(last_[i], described_[j + k]))
                skipNew = k;
        }
        if (skipOld) {
            for (; skipOld; --skipOld) add(last_[i++].bounds);
        } else if (skipNew) {
            for (; skipNew; --skipNew) add(described_[j++].bounds);
        } else {
            // No partner on either side: the old bounds are redrawn to remove what was there, the
            // new ones to show what is there now.
            if (i < n) add(last_[i++].bounds);
            if (j < m) add(described_[j++].bounds);
        }
        // Merged along the way too, as the pair search in mergeRegions() gets slow on a long list.
        if (changed_.size() > 4 * kRegions) mergeRegions(2 * kRegions);
    }
    mergeRegions(kRegions);
    return !changed_.empty();
}

// `most` must be at least 1: the second loop compares the first two rectangles and needs both to
// exist.
void SceneDrawer::mergeRegions(std::size_t most) {
    // Overlapping or nearby rectangles are joined, then the pair whose union grows least
    // until at most `most` are left.
    auto area = [](const DeviceRect& r) { return long(r.w) * long(r.h); };
    auto cost = [&](const DeviceRect& a, const DeviceRect& b) { return area(unite(a, b)) - area(a) - area(b); };
    constexpr long kNear = 32 * 32;  // joining costs less than another pass over the scene
    // The search starts over after each join, because the grown rectangle may now touch ones it
    // was already compared with. Two 10 by 10 squares 10 pixels apart in a row have a union of 300
    // pixels, 100 more than their own, which is under kNear, so they are joined.
    for (bool joined = true; joined && changed_.size() > 1;) {
        joined = false;
        for (std::size_t a = 0; a < changed_.size() && !joined; ++a)
            for (std::size_t b = a + 1; b < changed_.size(); ++b)
                if (!meet(changed_[a], changed_[b]).empty() || cost(changed_[a], changed_[b]) <= kNear) {
                    changed_[a] = unite(changed_[a], changed_[b]);
                    changed_.erase(changed_.begin() + long(b));
                    joined = true;
                    break;
                }
    }
    while (changed_.size() > most) {
        std::size_t bestA = 0, bestB = 1;
        long best = cost(changed_[0], changed_[1]);
        for (std::size_t a = 0; a < changed_.size(); ++a)
            for (std::size_t b = a + 1; b < changed_.size(); ++b)
                if (const long c = cost(changed_[a], changed_[b]); c < best) best = c, bestA = a, bestB = b;
        changed_[bestA] = unite(changed_[bestA], changed_[bestB]);
        changed_.erase(changed_.begin() + long(bestB));
    }
}

namespace {

// What is left of `r` once `c` is taken from it, when that is a rectangle (else `r`).
DeviceRect cut(const DeviceRect& r, const DeviceRect& c) {
    const int rx1 = r.x + r.w, ry1 = r.y + r.h, cx1 = c.x + c.w, cy1 = c.y + c.h;
    if (meet(r, c).empty()) return r;
    // A rectangle is left only when `c` spans `r` fully on one axis and reaches over one of its
    // ends on the other. Taking {0, 0, 100, 20} from {0, 0, 100, 50} leaves {0, 20, 100, 30}.
    const bool acrossX = c.x <= r.x && cx1 >= rx1, acrossY = c.y <= r.y && cy1 >= ry1;
    if (acrossX && acrossY) return {};
    if (acrossX && c.y <= r.y) return {r.x, cy1, r.w, ry1 - cy1};
    if (acrossX && cy1 >= ry1) return {r.x, r.y, r.w, c.y - r.y};
    if (acrossY && c.x <= r.x) return {cx1, r.y, rx1 - cx1, r.h};
    if (acrossY && cx1 >= rx1) return {r.x, r.y, c.x - r.x, r.h};
    // A corner, a hole or a band through the middle leaves no single rectangle, so all of `r`
    // still counts as seen.
    return r;
}

}  // namespace

// Fills limits_ with one rectangle for each described draw, at the same index.
void SceneDrawer::limitWithin(const DeviceRect& area) {
    // Walking back from the last draw, each draw is limited to the part of `area` it
    // touches that the opaque pictures drawn after it leave seen (where what is left is a
    // rectangle; nothing when they cover it all). Only large covers are kept, a few.
    constexpr std::size_t kCovers = 8;
    // A cover must hold 1/256 of the area and at least 256 pixels: 8100 pixels on a screen of 1920
    // by 1080.
    const long minArea = std::max(long(area.w) * long(area.h) / 256, 256L);
    auto size = [](const DeviceRect& r) { return long(r.w) * long(r.h); };
    limits_.resize(described_.size());
    covers_.clear();
    for (std::size_t i = described_.size(); i-- > 0;) {
        const DrawCall& d = described_[i];
        DeviceRect seen = meet(d.bounds, area);
        // Two rounds, as one cut can make another possible. From {0, 0, 100, 100} the cover {0,
        // 50, 60, 50} takes nothing at first; once {60, 0, 40, 100} has cut the width to 60, it
        // spans the rest and leaves {0, 0, 60, 50}.
        for (int round = 0; round < 2 && !seen.empty(); ++round)
            for (const DeviceRect& c : covers_) seen = cut(seen, c);
        // Stored before the draw's own cover is added, so that a draw does not hide itself.
        limits_[i] = seen;
        const DeviceRect cover = meet(d.cover, area);
        // A draw that is not seen adds no cover: the ones that hide it are already in the list.
        if (seen.empty() || size(cover) < minArea) continue;
        if (covers_.size() < kCovers) {
            covers_.push_back(cover);
            continue;
        }
        auto smallest = std::min_element(covers_.begin(), covers_.end(),
                                         [&](const DeviceRect& a, const DeviceRect& b) { return size(a) < size(b); });
        // Dropping a small cover only means that some hidden pixels are drawn after all.
        if (size(*smallest) < size(cover)) *smallest = cover;
    }
}

// Returns how many leading draws are worth keeping as one picture for copyBackdrop(), or 0.
std::size_t SceneDrawer::backdropLength() const {
    // Leading draws the last frame drew the same, none into a layer, from a clear of the
    // whole screen, up to the last large one.
    const std::size_t most = std::min({described_.size(), last_.size(), painter_.firstLayered()});
    const long screen = long(width_) * long(height_);
    std::size_t length = 0;
    long fill = 0;
    for (std::size_t i = 0; i < most && same(described_[i], last_[i]); ++i) {
        const DeviceRect& b = described_[i].bounds;
        if (i == 0 && !(described_[0].cover == DeviceRect{0, 0, width_, height_})) return 0;
        // The first draw, the clear, is not counted: only what is painted over it costs more than
        // a plain clear.
        if (i > 0) fill += long(b.w) * long(b.h);
        // Small draws at the end are left out of the backdrop. On 1600 by 900 a draw counts as
        // large from 90000 pixels, such as 300 by 300.
        if (long(b.w) * long(b.h) >= screen / 16) length = i + 1;
    }
    // It pays where those draws fill the screen more than kBackdropDepth times over.
    return length > 1 && double(fill) >= kBackdropDepth * double(screen) ? length : 0;
}

// Draws what describe() found. First comes the backdrop, if it pays and is not held already, then
// the pass for layers if one is wanted, then the frame itself: one pass without regions, else one
// pass for each.
void SceneDrawer::drawDescribed(std::span<const DeviceRect> regions) {
    // Asked before any other pass runs, since the answer is about the describing one.
    const bool layersPass = painter_.wantsLayersPass();  // (of the pass described)
    std::size_t backdrop = regions.empty() ? 0 : backdropLength();
    const std::span<const DrawCall> leading = std::span<const DrawCall>(described_).first(backdrop);
    if (backdrop && !painter_.backdropHolds(leading)) {
        painter_.setLimits({}, {});  // the picture holds the draws whole, whatever covers them
        if (painter_.beginBackdropPass(leading)) {
            drawPass();
            painter_.endBackdropPass(leading);
        } else {
            // Without the backdrop picture every draw is done in the ordinary way.
            backdrop = 0;
        }
    }
    // Limits for the whole screen, because the layers pass serves all regions at once; a frame
    // without regions uses the same ones.
    limitWithin(DeviceRect{0, 0, width_, height_});
    painter_.setLimits(described_, limits_);
    limited_ = true;
    if (layersPass) {
        painter_.beginPass();
        painter_.setLayersPass(true, regions);
        drawPass();
        painter_.setLayersPass(false);
    }
    if (regions.empty()) {
        painter_.beginPass();
        drawPass();
    }
    for (const DeviceRect& region : regions) {
        // limits_ is refilled in place for this region, at the same length; setLimits() is not
        // called again.
        limitWithin(region);
        painter_.beginPass();
        painter_.setFrameRegion(&region);
        // Stands in for the first `backdrop` draws in this pass; 0 draws them all.
        painter_.copyBackdrop(backdrop);
        drawPass();
    }
    painter_.copyBackdrop(0);
    // The limits belong to described_, so they are dropped before the lists are swapped.
    painter_.setLimits({}, {});
    limited_ = false;
    painter_.setFrameRegion(nullptr);
    // Swapping keeps the memory of both lists. described_ now holds the older frame until
    // describe() fills it again.
    std::swap(last_, described_);
    lastWidth_ = width_;
    lastHeight_ = height_;
}

// One walk over everything collected, the same for probing and for drawing; its order decides the
// index of each draw. Without a main camera the screen is cleared to black and the world is left
// out, but canvases are still drawn.
void SceneDrawer::drawPass() {
    // The describing pass records the visits anew; the other passes read them from the start.
    if (painter_.probing()) visits_.clear();
    nextVisit_ = 0;
    const Camera* cam = Camera::main();
    painter_.clear(cam ? cam->backgroundColor() : Color::black());
    if (cam) {
        const float ppu = cam->pixelsPerUnit();
        const Vec2 c = cam->transform().position().xy();
        // Puts the camera's position at the centre of the screen. With a width of 800, 100 pixels
        // per unit and the camera at x = 2, world x = 2 lands on 400 and x = 3 on 500.
        painter_.setSpace({ppu, 0, 0, ppu, float(width_) / 2 - c.x * ppu, float(height_) / 2 - c.y * ppu});
        drawWorld();
    }
    // Ties keep scene order (std::sort with the position as tiebreak: no buffer to allocate).
    order_.clear();
    for (std::size_t i = 0; i < canvases_.size(); ++i) order_.push_back({canvases_[i]->sortingOrder(), i});
    std::sort(order_.begin(), order_.end());
    for (const auto& [sortingOrder, index] : order_)
        if (canvases_[index]->drawnInHierarchy()) drawCanvas(*canvases_[index]);
}

void SceneDrawer::drawWorld() {
    // Sorted in place; the serial settles ties, so every pass of the frame gets the same order.
    std::sort(world_.begin(), world_.end(), [](const WorldRenderer* a, const WorldRenderer* b) {
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->serial() < b->serial();
    });
    Rect maskBounds{};
    for (const SpriteMask* m : spriteMasks_)
        if (m->sprite()) maskBounds = unite(maskBounds, m->worldBounds());
    const bool anyMask = maskBounds.width > 0 && maskBounds.height > 0;
    auto toScreen = [&](Rect world) { return boundsOf(painter_.space(), world); };

    for (std::size_t i = 0; i < world_.size();) {
        const MaskInteraction mode = world_[i]->maskInteraction();
        // Without any mask, everything is outside, so these items need no masking.
        if (mode == MaskInteraction::None || (mode == MaskInteraction::VisibleOutsideMask && !anyMask)) {
            world_[i++]->draw(painter_);
            continue;
        }
        // Neighbours of the same mode are handled together and can share layers. The run ends at
        // the first other mode, which keeps the sorting order between runs.
        std::size_t end = i;
        while (end < world_.size() && world_[end]->maskInteraction() == mode) ++end;
        if (mode == MaskInteraction::VisibleInsideMask && !anyMask) {
            i = end;  // nothing lets them through
            continue;
        }
        // All sprite masks are drawn as one shape, so an item is inside when any of them covers
        // it.
        auto drawMask = [&] {
            for (const SpriteMask* m : spriteMasks_) m->drawShape(painter_);
        };
        auto boundsOf = [&](std::size_t k) { return toScreen(world_[i + k]->worldBounds()); };
        auto drawItem = [&](std::size_t k) { world_[i + k]->draw(painter_); };
        drawThroughMask(toScreen(maskBounds), mode == MaskInteraction::VisibleOutsideMask, end - i, drawMask, boundsOf,
                        drawItem);
        i = end;
    }
}

void SceneDrawer::drawCanvas(const Canvas& canvas) {
    // A nested canvas is placed with the scale and transform of its root, not its own.
    const Canvas& root = canvas.rootCanvas();
    const float s = root.scaleFactor();
    const RectTransform* rt = root.gameObject().rectTransform();
    // Without a RectTransform the root's origin falls in the middle of the screen: at width 800
    // and s = 2, r.x is -200 and the shift -r.x * s is 400.
    const Rect r =
        rt ? rt->rect() : Rect{-float(painter_.width()) / (2 * s), -float(painter_.height()) / (2 * s), 0, 0};
    // Canvas space → root local → screen pixels.
    const Affine2 toScreen = Affine2{s, 0, 0, s, -r.x * s, -r.y * s} * root.transform().worldToLocal();
    painter_.setSpace(toScreen);
    // Marked as the top, since a canvas with its own sorting would otherwise be skipped as a
    // nested one.
    drawTree(canvas.gameObject(), true);
}

void SceneDrawer::drawGraphic(const Graphic& g) {
    if (!g.maskable()) {
        // Not maskable: rect masks above do not clip it either.
        painter_.pushClip({0, 0, float(painter_.width()), float(painter_.height())}, false);
        g.draw(painter_);
        painter_.popClip();
        return;
    }
    g.draw(painter_);
}

// The pointer is good only until the next visit: visits_ may grow and scratchVisit_ is
// overwritten.
SceneDrawer::Visit* SceneDrawer::visit(const GameObject& o, bool top) {
    // The passes of a frame walk the same objects in the same order: the describing pass
    // looks their components up, the others take what it found.
    if (!painter_.probing()) {
        // The object is compared too, so a walk that has fallen out of step does not take another
        // object's components.
        if (nextVisit_ < visits_.size() && visits_[nextVisit_].object == &o) return &visits_[nextVisit_++];
        nextVisit_ = visits_.size();  // walked otherwise: looked up afresh from here on
        scratchVisit_ = lookUp(o, top);
        return &scratchVisit_;
    }
    visits_.push_back(lookUp(o, top));
    return &visits_.back();
}

SceneDrawer::Visit SceneDrawer::lookUp(const GameObject& o, bool top) {
    Visit v{&o, nullptr, nullptr, nullptr, false, 0, 0};
    // A nested canvas with its own sorting is drawn from canvases_; skipping it here keeps it from
    // being drawn twice. One that is not drawn hides everything under it.
    if (!top)
        if (const Canvas* nested = o.getComponent<Canvas>(); nested && nested->enabled())
            v.skipped = nested->overrideSorting() || !nested->drawn();
    if (!v.skipped) {
        v.graphic = liveComponent<Graphic>(o);
        v.mask = liveComponent<Mask>(o);
        v.rectMask = liveComponent<RectMask2D>(o);
    }
    return v;
}

void SceneDrawer::drawOwnGraphic(const Graphic& g, std::size_t at) {
    // The describing pass notes the draws of each graphic; a later pass leaves out the
    // graphics none of whose draws is to be drawn (counting their draws as done).
    if (painter_.probing()) {
        const std::size_t first = painter_.calls().size();
        drawGraphic(g);
        visits_[at].firstCall = first;
        visits_[at].calls = painter_.calls().size() - first;
        return;
    }
    const std::size_t first = painter_.calls().size();
    // The record is used only if this pass has made as many draws so far as the describing pass
    // had at this point; otherwise the limits at these indices would belong to other draws.
    if (limited_ && at < visits_.size() && visits_[at].firstCall == first &&
        first + visits_[at].calls <= limits_.size()) {
        const auto mine = std::span<const DeviceRect>(limits_).subspan(first, visits_[at].calls);
        // Also true for a graphic that made no draws, which is then left out as well.
        if (std::all_of(mine.begin(), mine.end(), [](const DeviceRect& r) { return r.empty(); })) {
            // Counts the draws that were left out, so the graphics after this one still find their
            // limits at the right index.
            painter_.skipCalls(std::span<const DrawCall>(described_).subspan(first, visits_[at].calls));
            return;
        }
    }
    drawGraphic(g);
}

void SceneDrawer::drawTree(GameObject& o, bool top) {
    if (!o.activeInHierarchy()) return;
    const Visit* found = visit(o, top);
    // A copy, because visiting the children may move visits_.
    const Visit v = *found;
    // A visit looked up afresh has no record. The index past the end tells drawOwnGraphic() so,
    // and the graphic is drawn in any case.
    const std::size_t at = found == &scratchVisit_ ? visits_.size() : std::size_t(found - visits_.data());
    if (v.skipped) return;
    const Graphic* g = v.graphic;
    const Mask* mask = v.mask;
    const RectMask2D* rectMask = v.rectMask;
    // A mask needs a graphic to give its shape; without one it has no effect here. The subtree is
    // flattened into maskedItems_ and not visited through visit(), in any pass alike, so the
    // recorded order holds.
    if (mask && g) {
        if (mask->showMaskGraphic()) drawGraphic(*g);
        const std::size_t first = maskedItems_.size();
        // Only a filler: with `clipped` false the rectangle is not used.
        const Rect everything{-1e9f, -1e9f, 2e9f, 2e9f};
        for (const auto& child : o.children()) collectMasked(*child, false, everything);
        drawMaskedItems(*g, first);
        maskedItems_.resize(first);
        return;
    }
    // Drawn before the clip is pushed: a rect mask clips what is under its object, not the
    // object's own graphic.
    if (g) drawOwnGraphic(*g, at);
    if (rectMask) painter_.pushClip(painter_.screenBounds(o.transform().localToWorld(), localRectOf(o)));
    for (const auto& child : o.children()) drawTree(*child, false);
    if (rectMask) painter_.popClip();
}

// Adds the parent before its children, so the list is in drawing order. The clip gathered on the
// way down is kept with each item, since the items are drawn later without walking the tree.
void SceneDrawer::collectMasked(GameObject& o, bool clipped, Rect clip) {
    if (!o.activeInHierarchy()) return;
    // The same rule as in lookUp(); the two have to agree on which nested canvases are left out.
    if (const Canvas* nested = o.getComponent<Canvas>(); nested && nested->enabled())
        if (nested->overrideSorting() || !nested->drawn()) return;
    const Graphic* g = liveComponent<Graphic>(o);
    const bool nestedMask = liveComponent<Mask>(o) && g;
    if (g && (!nestedMask || liveComponent<Mask>(o)->showMaskGraphic())) {
        int mode = 0;
        if (g->maskable()) {
            const auto* image = dynamic_cast<const Image*>(g);
            const StencilComparison cmp = image ? image->stencilComparison() : StencilComparison::Equal;
            // 1 is drawn where the mask is, 2 where it is not, and 0 without regard to it.
            // Maskable graphics that are not images get 1.
            mode = cmp == StencilComparison::Equal ? 1 : cmp == StencilComparison::NotEqual ? 2 : 0;
        }
        maskedItems_.push_back({g, clip, clipped && g->maskable(), mode});
    }
    // Under another mask, a nested mask works like a rect mask: it clips its children to the
    // screen bounds of its rectangle, not to its shape.
    if (nestedMask || liveComponent<RectMask2D>(o)) {
        const Rect b = painter_.screenBounds(o.transform().localToWorld(), localRectOf(o));
        clip = clipped ? intersect(clip, b) : b;
        clipped = true;
    }
    for (const auto& child : o.children()) collectMasked(*child, clipped, clip);
}

void SceneDrawer::drawMaskedItems(const Graphic& maskGraphic, std::size_t first) {
    const Rect maskBounds =
        painter_.screenBounds(maskGraphic.transform().localToWorld(), localRectOf(maskGraphic.gameObject()));
    auto drawItem = [&](const MaskedItem& item) {
        if (item.clipped) painter_.pushClip(item.clip);
        // Items not maskable have mode 0 and go through drawGraphic(), which lifts the clips
        // around them. Those of modes 1 and 2 are maskable, so they are drawn within the clips as
        // they are.
        if (item.mode == 0)
            drawGraphic(*item.graphic);
        else
            item.graphic->draw(painter_);
        if (item.clipped) painter_.popClip();
    };
    for (std::size_t i = first; i < maskedItems_.size();) {
        const int mode = maskedItems_[i].mode;
        if (mode == 0) {
            drawItem(maskedItems_[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < maskedItems_.size() && maskedItems_[end].mode == mode) ++end;
        auto drawMask = [&] { maskGraphic.draw(painter_); };
        auto boundsOf = [&](std::size_t k) {
            const MaskedItem& item = maskedItems_[i + k];
            const Rect b = painter_.screenBounds(item.graphic->transform().localToWorld(),
                                                 localRectOf(item.graphic->gameObject()));
            // The clipped bounds may lie wholly inside or outside the mask where the full ones do
            // not, which saves a layer.
            return item.clipped ? intersect(b, item.clip) : b;
        };
        auto drawOne = [&](std::size_t k) { drawItem(maskedItems_[i + k]); };
        drawThroughMask(maskBounds, mode == 2, end - i, drawMask, boundsOf, drawOne);
        i = end;
    }
}

// Draws `count` items through one mask, using layers only for those that the mask covers in part.
// The item list and the regions are members reused between calls, so neither `mask` nor `drawItem`
// may call this again.
void SceneDrawer::drawThroughMask(Rect maskBounds, bool outside, std::size_t count, FunctionRef<void()> mask,
                                  FunctionRef<Rect(std::size_t)> boundsOf, FunctionRef<void(std::size_t)> drawItem) {
    enum Kind : char { kHidden, kDirect, kLayered };
    auto& items = throughMask_;
    items.clear();
    bool anyDirect = false, anyLayered = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Rect b = boundsOf(k);
        const Cover c = painter_.maskCover(b, mask);
        // Under an opaque part of the mask an item is drawn directly when the inside is wanted and
        // hidden when the outside is; where the mask leaves it clear, the other way round. A mixed
        // cover needs layers in both cases.
        const Kind kind = c == Cover::Mixed ? kLayered : (c == Cover::Opaque) != outside ? kDirect : kHidden;
        items.push_back({b, kind});
        anyDirect = anyDirect || kind == kDirect;
        anyLayered = anyLayered || kind == kLayered;
    }
    // Items drawn directly and items drawn through layers may trade places where they do
    // not overlap (a pixel's margin for filtering): then the direct ones go first and the
    // others through layers at once; otherwise runs of each in order.
    auto overlap = [](Rect a, Rect b) {
        // Grown by 2 on each side: an item that ends at x = 10 counts as overlapping one that
        // starts at x = 11.
        const Rect m = intersect({a.x - 2, a.y - 2, a.width + 4, a.height + 4}, b);
        return m.width > 0 && m.height > 0;
    };
    bool apart = true;
    // Pairs are compared only when both kinds occur; with a single kind there is nothing to
    // reorder and `apart` stays true.
    for (std::size_t a = 0; a < count && apart && anyDirect && anyLayered; ++a)
        for (std::size_t d = 0; d < count && apart; ++d)
            apart = items[a].kind != kLayered || items[d].kind != kDirect || !overlap(items[a].bounds, items[d].bounds);
    auto& regions = maskRegions_;
    // Draws the layered items from `first` up to `last` with one drawMasked() call, in their
    // order. Hidden ones are passed over, and a range without layered items draws nothing.
    auto throughLayers = [&](std::size_t first, std::size_t last) {
        regions.clear();
        for (std::size_t k = first; k < last; ++k)
            if (items[k].kind == kLayered) regions.push_back(items[k].bounds);
        auto content = [&] {
            for (std::size_t k = first; k < last; ++k)
                if (items[k].kind == kLayered) drawItem(k);
        };
        if (!regions.empty()) painter_.drawMasked(maskBounds, regions, outside, mask, content);
    };
    if (apart) {
        for (std::size_t k = 0; k < count; ++k)
            if (items[k].kind == kDirect) drawItem(k);
        throughLayers(0, count);
        return;
    }
    for (std::size_t k = 0; k < count;) {
        if (items[k].kind == kDirect) {
            drawItem(k++);
            continue;
        }
        // Ends at the next direct item, which must come after the ones before it and under the
        // ones after it. Hidden items do not break a run, so fewer layers are needed.
        std::size_t last = k;
        while (last < count && items[last].kind != kDirect) ++last;
        throughLayers(k, last);
        k = last;
    }
}

}  // namespace platform
