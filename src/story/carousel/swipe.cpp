/*
 * Enlarges the card at the centre and, after a release, brings the row to rest on it. Scroll
 * changes run ScrollZoom and, on a release, start SnapWhenSlow; OnDragEnded starts the same
 * routine when no scroll change did. Both record the frame in snapFrame_, so two triggers in one
 * frame start one snap. The routine waits for the row to slow and calls UO, which picks the card
 * and tweens the content. Zoom and pick both depend on distBNCards, which OpeningAnimation
 * measures last.
 */
#include "story/carousel/swipe.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/serialize/FieldVisitor.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/HorizontalLayoutGroup.h"
#include "story/carousel/CarouselStoryLink.h"

namespace Nomvale::UI {

namespace {

float DistanceFromOrigin(const platform::Transform& t) {
    const platform::Vec3 p = t.position();
    return std::sqrt(p.x * p.x + p.y * p.y);
}

}  // namespace

void swipe::visitFields(platform::FieldVisitor& v) {
    v("colors", colors);
    v("scrollbar", scrollbar);
    v("scroll_pos", scroll_pos);
    v("pos", pos);
    v("runIt", runIt);
    v("time", time);
    v("takeTheBtn", takeTheBtn);
    v("btnNumber", btnNumber);
    v("isOn", isOn);
    v("joinTableScrlrect", joinTableScrlrect);
    v("cardsForTable", cardsForTable);
    v("distBNCards", distBNCards);
    v("canPlaceContent", canPlaceContent);
}

void swipe::OnCreated() {
    Behaviour::OnCreated();
    cardsForTable.clear();
    for (std::size_t i = 0; i < gameObject().childCount(); ++i) {
        Story::CardsForTable* card = gameObject().child(i).getComponent<Story::CardsForTable>();
        if (card) card->n = static_cast<std::int32_t>(i);
        // A child without a CardsForTable still gets an empty entry, so an index in this list is
        // also the child index that UO turns into a slot.
        cardsForTable.emplace_back(card);
    }
    OnScrollValueChange({});
    if (platform::ScrollRect* view = joinTableScrlrect.get()) {
        view->onValueChanged().Add(this, &swipe::OnScrollValueChange);
        view->onEndDrag().Add(this, &swipe::OnDragEnded);
        subscribed_ = true;
    }
    StartRoutine(OpeningAnimation());
}

void swipe::OnDestroyed() {
    Behaviour::OnDestroyed();
    if (platform::ScrollRect* view = joinTableScrlrect.get(); view && subscribed_) {
        view->onValueChanged().Remove(this, &swipe::OnScrollValueChange);
        view->onEndDrag().Remove(this, &swipe::OnDragEnded);
    }
    subscribed_ = false;
}

void swipe::OnScrollValueChange(platform::Vec2 /*pos*/) {
    // The view may report several changes in the release frame; only the first starts a snap.
    // snapFrame_ begins at its largest value so that no early frame matches it.
    if (platform::Input::pointerReleased() && snapFrame_ != engine().time().frameCount()) {
        snapFrame_ = engine().time().frameCount();
        StartRoutine(SnapWhenSlow());
    }
    ScrollZoom();
}

// A drag whose finger rested before lifting ends without a scroll change in the release
// frame: the row would stay between two cards.
void swipe::OnDragEnded() {
    if (snapFrame_ == engine().time().frameCount() || !gameObject().activeInHierarchy()) return;
    snapFrame_ = engine().time().frameCount();
    StartRoutine(SnapWhenSlow());
}

void swipe::ScrollZoom() {
    platform::TweenManager& tweens = engine().tweens();
    for (const platform::Ref<Story::CardsForTable>& ref : cardsForTable) {
        Story::CardsForTable* card = ref.get();
        if (!card) continue;
        platform::Transform& t = card->transform();
        // With a spacing of 900, a card 449 away is enlarged. At exactly 450, halfway between two
        // cards, neither passes the strict test and both are shrunk and blocked.
        if (DistanceFromOrigin(t) < distBNCards * 0.5f) {
            tweens.Scale(t, platform::Vec3{1, 1, 0}, kZoomSeconds);
            card->EnableBlocker(false);
        } else {
            tweens.Scale(t, platform::Vec3{kShrunkScale, kShrunkScale, 0}, kZoomSeconds);
            card->EnableBlocker(true);
        }
    }
}

void swipe::UO() {
    platform::ScrollRect* view = joinTableScrlrect.get();
    platform::RectTransform* content = view ? view->content() : nullptr;
    if (!content) return;
    // The scroll bar step between neighbouring cards: six children give 1 / 5 = 0.2, so card 2
    // belongs at bar value 0.4 and content position -1860.
    const float diff = 1.0f / static_cast<float>(static_cast<int>(content->gameObject().childCount()) - 1);
    std::size_t c = cardsForTable.size();
    for (std::size_t i = 0; i < cardsForTable.size(); ++i)
        if (const Story::CardsForTable* card = cardsForTable[i].get();
            card && DistanceFromOrigin(card->transform()) < distBNCards * 0.5f) {
            c = i;
            break;
        }
    // Leftover inertia would push against the tween, so it stays off until the tween completes.
    // The callback holds a Ref because the view may be gone by then.
    view->setInertia(false);
    const platform::Ref<platform::ScrollRect> viewRef(view);
    engine()
        .tweens()
        .AnchorPos(*content, platform::Vec2{static_cast<float>(c) * -kCardSlot, 0}, kSnapSeconds)
        .OnComplete([viewRef, diff, c] {
            platform::ScrollRect* v = viewRef.get();
            if (!v) return;
            if (platform::Scrollbar* bar = v->horizontalScrollbar()) bar->setValue(diff * static_cast<float>(c));
            v->setInertia(true);
        });
}

void swipe::AnimateTableList() { StartRoutine(OpeningAnimation()); }

void swipe::WhichBtnClicked(platform::Button* btn) {
    if (!btn) return;
    platform::GameObject& clicked = btn->gameObject();
    // The name is the mark by which the loop below finds the button's index among its siblings; if
    // several carry it, the last one sets the fields.
    clicked.setName("clicked");
    const platform::GameObject* parent = clicked.parent();
    if (!parent) return;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i).name() != "clicked") continue;
        btnNumber = static_cast<std::int32_t>(i);
        takeTheBtn = btn;
        time = 0;
        runIt = true;
        if (i < pos.size()) scroll_pos = pos[i];
    }
}

platform::Routine swipe::OpeningAnimation() {
    platform::GameObject& row = gameObject();
    const std::size_t count = row.childCount();

    // Initial layout: each child in turn full size, the others smaller.
    platform::Vec3 local = row.transform().localPosition();
    local.x += 50;
    row.transform().setLocalPosition(local);
    pos.assign(count, 0.0f);
    const float a = 0.5f / static_cast<float>(static_cast<int>(count) - 1);
    for (std::size_t i = 0; i < count; ++i) {
        if (!(pos[i] - a < scroll_pos && scroll_pos < pos[i] + a)) continue;
        for (std::size_t j = 0; j < count; ++j)
            row.child(j).transform().setLocalScale(j == i ? platform::Vec3{1, 1, 0} : platform::Vec3{0.8f, 0.8f, 0});
    }

    // The scroll bar runs in with dragging off.
    float i = -1;
    platform::ScrollRect* view = joinTableScrlrect.get();
    if (view) view->setEnabled(false);
    platform::Vec3 world = row.transform().position();
    world.x += 200;
    row.transform().setPosition(world);
    if (platform::Scrollbar* bar = scrollbar.get()) bar->setValue(1);
    while (i <= 0) {
        // i climbs from -1 to just above 0 by frame time, so the run lasts about as long at any
        // frame rate: at 0.02 s a frame it takes some 50 passes. While deltaTime is 0 it does not
        // advance.
        const float frame = engine().time().deltaTime();
        i += frame;
        if (platform::Scrollbar* bar = scrollbar.get()) bar->setValue(i);
        co_await platform::WaitForSeconds(0.125f * frame);
    }
    co_await platform::NextFrame();

    isOn = true;
    FillStoryCards();
    scroll_pos = 0;
    view = joinTableScrlrect.get();
    auto* layout = row.getComponent<platform::HorizontalLayoutGroup>();
    const auto* viewRect = view ? dynamic_cast<const platform::RectTransform*>(&view->transform()) : nullptr;
    const auto* firstCard =
        count > 0 ? dynamic_cast<const platform::RectTransform*>(&row.child(0).transform()) : nullptr;
    if (layout && viewRect && firstCard) {
        platform::RectPadding padding = layout->padding();
        // The space left beside the first card when it is centred: a view 1920 wide and a card 900
        // wide give 960 - 450 = 510.
        padding.left = static_cast<int>(viewRect->rect().width) / 2 - static_cast<int>(firstCard->rect().width) / 2;
        padding.right = padding.left;
        layout->setPadding(padding);
    }
    if (view) view->setEnabled(true);
    // With fewer than two cards distBNCards keeps its earlier value. count was read before the
    // waits, so the row must keep its children until here.
    if (count >= 2)
        distBNCards =
            platform::Vec3::distance(row.child(0).transform().position(), row.child(1).transform().position());
}

void swipe::FillStoryCards() {
    const std::vector<StoryData>* stories = Story::CarouselStoryLink::Stories();
    if (!stories) {
        platform::Log::Warning("swipe: no stories to show on the cards");
        return;
    }
    for (std::size_t k = 1; k < cardsForTable.size(); ++k) {
        // Card 0 gets no story; card 1 takes story 0 and card 5 takes story 4. From k = 6 on the
        // limit selects card 5 again with the same story, so later cards are left untouched.
        const std::size_t card = std::min<std::size_t>(k, kLastStoryCard);
        const std::size_t story = card - 1;
        Story::CardsForTable* target = cardsForTable[card].get();
        if (!target) continue;
        if (story >= stories->size()) {
            platform::Log::Warning("swipe: no story " + std::to_string(story) + " for card " + std::to_string(card));
            continue;
        }
        target->SetStoryName((*stories)[story]);
    }
}

platform::Routine swipe::SnapWhenSlow() {
    platform::ScrollRect* view = joinTableScrlrect.get();
    if (!view) co_return;
    std::ostringstream velocity;
    velocity << "(" << view->velocity().x << ", " << view->velocity().y << ")";
    platform::Log::Info("VELOCITY : " + velocity.str());
    // A snap still waiting holds canPlaceContent at false; a second one then goes on a frame later
    // and is not dropped.
    if (!canPlaceContent) co_await platform::NextFrame();
    canPlaceContent = false;
    // The card is picked after this wait, so a fast row can coast past several cards first. A view
    // that has gone also ends the wait, and UO then returns without moving anything.
    co_await platform::WaitUntil([this] {
        const platform::ScrollRect* v = joinTableScrlrect.get();
        return !v || std::abs(v->velocity().x) <= kSnapSpeed;
    });
    canPlaceContent = true;
    UO();
}

}  // namespace Nomvale::UI
