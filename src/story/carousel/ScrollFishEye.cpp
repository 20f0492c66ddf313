/*
 * Enlarges the carousel item nearest the middle, shrinks the others and settles the row after a
 * drag. Each scroll change runs OnValueChanged, which rescales the items and, in the frame the
 * pointer is released, calls ScrollEnd. If no scroll change arrives in that frame, Update calls
 * ScrollEnd afterwards from releasePending_. ScrollEnd leads to UO, which sets the scroll bar and
 * slides the row to an item's slot.
 */
#include "story/carousel/ScrollFishEye.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Scrollbar.h"

namespace Nomvale::UI {

namespace {

std::string Format(platform::Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

// Seven significant digits without trailing zeros: 0.25 prints as 0.25 and a third as 0.3333333.
std::string Format(float f) {
    std::ostringstream out;
    out.precision(7);
    out << f;
    return out.str();
}

}  // namespace

void ScrollFishEye::visitFields(platform::FieldVisitor& v) { v("scrollRect", scrollRect); }

void ScrollFishEye::OnCreated() {
    Behaviour::OnCreated();
    platform::ScrollRect* view = scrollRect.get();
    // Without a scroll view nothing is subscribed and content is not set here.
    if (!view) {
        platform::Log::Warning("ScrollFishEye on " + gameObject().path() + ": no scroll view");
        return;
    }
    view->onValueChanged().Add(this, &ScrollFishEye::OnValueChanged);
    view->onEndDrag().Add(this, &ScrollFishEye::OnEndDrag);
    subscribed_ = true;
    content = view->content();
    if (!eventSystem) eventSystem = platform::Input::current();
    data = platform::PointerEvent{};
    // A fresh record scrolls by nothing; it only ends a drag, should one be going on.
    view->endDrag();
}

void ScrollFishEye::OnDestroyed() {
    Behaviour::OnDestroyed();
    // Handlers are removed only if OnCreated added them and the scroll view still exists.
    if (platform::ScrollRect* view = scrollRect.get(); view && subscribed_) {
        view->onValueChanged().Remove(this, &ScrollFishEye::OnValueChanged);
        view->onEndDrag().Remove(this, &ScrollFishEye::OnEndDrag);
    }
    subscribed_ = false;
}

void ScrollFishEye::Update() {
    // The release frame has passed without a scroll change to snap the row.
    if (releasePending_ && !platform::Input::pointerReleased()) ScrollEnd();
}

// Guards the zoom and the snap: UO divides by the item count minus one, which would be zero for a
// single item. The warning is logged once and becomes possible again after the row has had enough
// items.
bool ScrollFishEye::EnoughItems() {
    const platform::RectTransform* row = content.get();
    if (row && row->gameObject().childCount() >= 2) {
        warnedFewItems_ = false;
        return true;
    }
    if (!warnedFewItems_)
        platform::Log::Warning("ScrollFishEye on " + gameObject().path() +
                               ": fewer than two items in the row, nothing to zoom or snap");
    warnedFewItems_ = true;
    return false;
}

void ScrollFishEye::OnValueChanged(platform::Vec2 pos) {
    if (!EnoughItems()) return;
    platform::Log::Info("On Value Changed : " + Format(pos));
    platform::GameObject& row = content.get()->gameObject();
    platform::TweenManager& tweens = engine().tweens();
    for (std::size_t i = 0; i < row.childCount(); ++i) {
        platform::Transform& item = row.child(i).transform();
        const platform::Vec3 p = item.position();
        // Measures the item's distance from the origin in x and y, ignoring z, so the zoom relies
        // on the middle of the view lying at the origin.
        const bool centred = std::sqrt(p.x * p.x + p.y * p.y) < kCentreDistance;
        const float scale = centred ? 1.0f : kShrunkScale;
        tweens.Scale(item, platform::Vec3{scale, scale, 0}, kZoomSeconds);
    }
    if (platform::Input::pointerReleased()) ScrollEnd();
}

void ScrollFishEye::ScrollEnd() {
    // Cleared before the early return, so that Update does not call here again every frame for the
    // same release.
    releasePending_ = false;
    if (!EnoughItems()) return;
    const bool notMoving = data.delta == platform::Vec2{};
    platform::Log::Info(std::string("Scroll end : ") + (notMoving ? "True" : "False"));
    UO(data);
}

void ScrollFishEye::UO(const platform::PointerEvent& /*eventData*/) {
    if (!EnoughItems()) return;
    platform::ScrollRect* view = scrollRect.get();
    platform::Scrollbar* bar = view ? view->horizontalScrollbar() : nullptr;
    if (!bar) {
        platform::Log::Warning("ScrollFishEye on " + gameObject().path() + ": no horizontal scroll bar to snap");
        return;
    }
    platform::RectTransform& row = *content.get();
    // The bar runs from 0 to 1 across the gaps between items: five items have four gaps, so one
    // step is 0.25.
    const float diff = 1.0f / static_cast<float>(static_cast<int>(row.gameObject().childCount()) - 1);
    platform::Log::Info("Diff : " + Format(diff));

    const float v = bar->value();
    const float r = std::fmod(v, diff);
    bar->setValue(std::abs(r - v) < std::abs(r - (diff + v)) ? v - r : v + r);

    // Turns the bar value back into an item index: with a step of 0.25, 0.5 gives item 2 and a row
    // position of minus two slots. Rounding absorbs float error, so a quotient such as 1.9999999
    // still counts as 2. The row moves left for higher items, hence the negative sign.
    const float w = bar->value();
    // nearbyint rounds halves to the even neighbour (the default rounding mode).
    const float targetX = w == 0 ? 0.0f : std::nearbyint(w / diff) * -kItemSlot;
    engine().tweens().AnchorPos(row, platform::Vec2{targetX, 0}, kSnapSeconds);
}

}  // namespace Nomvale::UI
