/*
 * Scales a row of panels by distance and pulls the scroll content onto the nearest one. Start lays
 * the panels out, which fills pansPos and sets laidOut_, and then listens for drags; until
 * laidOut_ is set, FixedUpdate returns at once. Drags and flings only set isScrolling and the
 * view's inertia and velocity, and the next physics step acts on them. HighlightOnSpecificBook
 * instead moves contentPanel by a tween and holds FixedUpdate off until it completes.
 */
#include "story/carousel/SwipeControl.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

namespace Nomvale::UI {

namespace {

// 3t² − 2t³ easing from `from` to `to`, t clamped to 0..1.
float SmoothStep(float from, float to, float t) {
    // FixedUpdate passes the current value as `from`, so each step covers an eased share of what
    // remains: t = 0.2 gives 0.04 * 2.6 = 0.104, about a tenth of the way. The clamp stops a large
    // t at the target.
    t = std::clamp(t, 0.0f, 1.0f);
    t = t * t * (3 - 2 * t);
    return to * t + from * (1 - t);
}

}  // namespace

void SwipeControl::visitFields(platform::FieldVisitor& v) {
    v("panCount", panCount);
    v("panOffset", panOffset);
    v("snapSpeed", snapSpeed);
    v("scaleOffset", scaleOffset);
    v("scaleSpeed", scaleSpeed);
    v("books", books);
    v("scrollRect", scrollRect);
    v("contentPanel", contentPanel);
    v("instPans", instPans);
    v("pansPos", pansPos);
    v("pansScale", pansScale);
    v("contentRect", contentRect);
    v("contentVector", contentVector);
    v("selectedPanID", selectedPanID);
    v("isScrolling", isScrolling);
    v("checkScroll", checkScroll);
    v("isNextButtonClicked", isNextButtonClicked);
}

void SwipeControl::Start() {
    Behaviour::Start();
    Layout();
    if (platform::ScrollRect* view = scrollRect.get()) {
        view->onBeginDrag().Add(this, &SwipeControl::OnBeginDrag);
        view->onEndDrag().Add(this, &SwipeControl::OnEndDrag);
        listened_ = view;
    }
}

void SwipeControl::OnDestroyed() {
    Behaviour::OnDestroyed();
    // listened_ is the view Start subscribed to, so the handlers come off that one even if
    // scrollRect has changed since.
    if (platform::ScrollRect* view = listened_.get()) {
        view->onBeginDrag().Remove(this, &SwipeControl::OnBeginDrag);
        view->onEndDrag().Remove(this, &SwipeControl::OnEndDrag);
    }
    listened_ = nullptr;
}

void SwipeControl::Layout() {
    const std::string where = "SwipeControl on " + gameObject().path() + ": ";
    contentRect = gameObject().rectTransform();
    std::size_t count = static_cast<std::size_t>(std::max(panCount, 0));
    if (books.size() < count) {
        platform::Log::Warning(where + "panCount is " + std::to_string(panCount) + " but there are only " +
                               std::to_string(books.size()) + " books");
        count = books.size();
    }
    for (std::size_t i = 0; i < count; ++i)
        if (!books[i].get() || !books[i].get()->rectTransform()) {
            platform::Log::Warning(where + "book " + std::to_string(i) + " is missing or not an interface object");
            count = i;
            break;
        }
    instPans.assign(count, {});
    pansPos.assign(count, {});
    pansScale.assign(count, {});
    if (count < 2) {
        platform::Log::Warning(where + "fewer than two panels, nothing to lay out or glide to");
        return;
    }
    if (!contentRect.get()) {
        platform::Log::Warning(where + "not on an interface object, nothing to move");
        return;
    }

    const float width = books[0].get()->rectTransform()->rect().width;
    for (std::size_t i = 0; i < count; ++i) {
        instPans[i] = books[i];
        if (i == 0) continue;
        platform::Transform& panel = books[i].get()->transform();
        const platform::Vec3 previous = books[i - 1].get()->transform().localPosition();
        const platform::Vec3 own = panel.localPosition();
        panel.setLocalPosition({previous.x + width - kPanelOverlap, own.y, 0});
        const platform::Vec3 placed = panel.localPosition();
        // The content moves by the opposite of a panel's offset to centre it. With panel 0 at x =
        // 0 and a width of 400, panel 1 lands at 370 and pansPos[1].x is -370; panel 2 gives -740.
        // pansPos[0] stays zero.
        pansPos[i] = platform::Vec2{-placed.x, -placed.y};
    }
    laidOut_ = true;
}

void SwipeControl::FixedUpdate() {
    if (!laidOut_ || !checkScroll) return;
    platform::RectTransform* content = contentRect.get();
    platform::ScrollRect* view = scrollRect.get();
    if (!content || !view) return;
    const float h = engine().time().fixedDeltaTime();
    const float x = content->anchoredPosition().x;

    // With panels wider than the overlap, positions fall as the index rises, so this holds at or
    // before panel 1 and at or past the last; without inertia the row cannot coast on there.
    if (!isScrolling && (x >= pansPos[1].x || x <= pansPos.back().x)) view->setInertia(false);

    float nearest = std::numeric_limits<float>::max();
    const float scaleT = scaleSpeed * h;
    for (std::size_t j = 1; j < instPans.size(); ++j) {
        const float d = std::abs(x - pansPos[j].x);
        if (d < nearest) {
            nearest = d;
            selectedPanID = static_cast<std::int32_t>(j);
        }
        // With a factor of 200, a panel 250 away gets 0.8 + 0.05 = 0.85, while one 400 away gives
        // 0.5 and takes kFarScale. Both branches give 0.6 at c = 0.55, so the size does not jump.
        // A positive factor over d = 0 is infinite, which min turns into 1.05.
        const float c = scaleOffset * static_cast<float>(panOffset) / d;
        // A zero factor over d = 0 has no value: such a panel counts as far.
        const float target = !(c >= kFarBelow) ? kFarScale : std::min(c, 1.0f) + kScaleBonus;
        platform::GameObject* panel = instPans[j].get();
        if (!panel) continue;
        const platform::Vec3 scale = panel->transform().localScale();
        pansScale[j] = platform::Vec2{SmoothStep(scale.x, target, scaleT), SmoothStep(scale.y, target, scaleT)};
        panel->transform().setLocalScale({pansScale[j].x, pansScale[j].y, 0});
    }

    if (isScrolling) return;
    const float speed = std::abs(view->velocity().x);
    if (speed > kGlideSpeed) return;
    // While the row is slow and not dragged the event is raised on every physics step, so
    // listeners must accept repeated calls with the same id.
    if (speed < kGlideSpeed) {
        view->setInertia(false);
        EnableButtonClick.Raise(selectedPanID);
    }
    contentVector.x = SmoothStep(x, pansPos[static_cast<std::size_t>(selectedPanID)].x, snapSpeed * h);
    content->setAnchoredPosition({contentVector.x, contentVector.y});
}

void SwipeControl::Scrolling(bool scroll) {
    isScrolling = scroll;
    if (!scroll) return;
    if (platform::ScrollRect* view = scrollRect.get()) view->setInertia(true);
}

void SwipeControl::Fling(float velocityX) {
    // Inertia must be on for the velocity to carry the row. kFlingSpeed is above kGlideSpeed, so
    // FixedUpdate lets the row coast first; isScrolling has to end as false or the later glide
    // would not start.
    isScrolling = true;
    platform::ScrollRect* view = scrollRect.get();
    if (view) view->setInertia(true);
    if (view) view->setVelocity({velocityX, 0});
    isScrolling = false;
}

void SwipeControl::NextItem() {
    isNextButtonClicked = true;
    Fling(-kFlingSpeed);
}

void SwipeControl::PreviousItem() { Fling(kFlingSpeed); }

void SwipeControl::HighlightOnSpecificBook(std::int32_t bookID) {
    // bookID counts from 1 but pansPos from 0: book 3 goes to pansPos[2].
    if (bookID < 1 || static_cast<std::size_t>(bookID) > pansPos.size()) {
        platform::Log::Warning("SwipeControl on " + gameObject().path() + ": there is no book " +
                               std::to_string(bookID) + " to go to (1.." + std::to_string(pansPos.size()) + ")");
        return;
    }
    platform::GameObject* panel = contentPanel.get();
    if (!panel) {
        platform::Log::Warning("SwipeControl on " + gameObject().path() + ": no contentPanel to move");
        return;
    }
    // Otherwise FixedUpdate would keep pulling the row to the nearest panel while the tween moves
    // it.
    checkScroll = false;
    const platform::Ref<SwipeControl> self(this);
    engine()
        .tweens()
        .LocalMoveX(panel->transform(), pansPos[static_cast<std::size_t>(bookID - 1)].x, kHighlightSeconds)
        .OnComplete([self] {
            if (SwipeControl* s = self.get()) s->delayExit();
        });
}

void SwipeControl::delayExit() { checkScroll = true; }

}  // namespace Nomvale::UI
